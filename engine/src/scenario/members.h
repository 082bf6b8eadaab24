// Reaching the members a scenario names: "Component.field" and "Component.Method" through the
// type registry, plus a few transform members every object has ("Transform.position"). Internal
// to the scenario parser and runner.
#pragma once

#include <string>
#include <string_view>

#include "engine/type_registry.h"
#include "scenario/script.h"

namespace engine {
class Engine;
}

namespace engine::scenario {

// Resolves references in values written by a scenario against the live scene: "/A/B" paths,
// clips by asset name. Scenarios cannot name templates (they live inside scene files).
class LiveSceneContext : public ResolveContext {
public:
    explicit LiveSceneContext(Engine& engine) : engine_(engine) {}
    GameObject* findObject(std::string_view path) const override;
    AudioClip findClip(std::string_view name, std::string& error) const override;
    Template findTemplate(std::string_view name) const override;

private:
    Engine& engine_;
};

// Checks "Component.member" against the registry (a field, or a method when `method` is set).
// Returns an empty string and fills `out`, or says what is wrong.
std::string resolveMember(std::string_view reference, bool method, MemberRef& out);

// Whether the member can be written (every registered field; not every transform member).
bool isWritable(const MemberRef& member);
// Whether the member holds a plain number, the only kind the ordering comparisons accept.
bool isNumeric(const MemberRef& member);

// The first live component of the member's type on `object`; nullptr for the transform.
// `found` is false when the object has no such component.
Behaviour* componentFor(GameObject& object, const MemberRef& member, bool& found);

// Reads or writes a field of `component` (or, when it is null, of the object's transform).
Json readMember(GameObject& object, Behaviour* component, const MemberRef& member);
// Returns an empty string on success, else what is wrong with the value.
std::string writeMember(GameObject& object, Behaviour* component, const MemberRef& member,
                        const Json& value, const ResolveContext& context);

}  // namespace engine::scenario
