/*
 * Resolves a type name through the registry to a component, then a member name through that
 * component's own type to a field or method. A missing component or type gives an empty result in
 * silence, while call and set also log an unknown member or a refused value. Values travel as Json
 * and are converted by the registry's field and method records, with kPlainValues standing in for
 * the scene lookups those may ask for.
 */
#include "game/town/bound_component.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"

namespace game::bound {

namespace {

// The values written through `set` are plain numbers, flags and texts; they never name
// objects, clips or templates, so nothing needs resolving.
class PlainValues : public engine::ResolveContext {
public:
    engine::GameObject* findObject(std::string_view) const override { return nullptr; }
    engine::AudioClip findClip(std::string_view, std::string& error) const override {
        // Filling in the error makes a clip lookup fail with a message, which call and set would
        // log; the object and template lookups just come back empty.
        error = "a clip cannot be passed as a plain value";
        return nullptr;
    }
    engine::Template findTemplate(std::string_view) const override { return {}; }
};
const PlainValues kPlainValues;

// Depth first: an object's own components are tried before its children, and the first match ends
// the search. An object already marked for destruction is passed over with its whole subtree.
engine::Behaviour* findInTree(const engine::GameObject& object, const engine::TypeInfo& type) {
    if (object.destroyRequested()) return nullptr;
    for (const auto& c : object.components())
        if (type.isInstance(*c)) return c.get();
    for (const engine::GameObject* child : object.children())
        if (engine::Behaviour* found = findInTree(*child, type)) return found;
    return nullptr;
}

void logError(const engine::Behaviour& component, const std::string& what) {
    component.engine().log().error(component.gameObject().path() + ": " + component.type().name +
                                   "." + what);
}

}  // namespace

engine::Behaviour* find(const engine::GameObject* object, std::string_view typeName) {
    const engine::TypeInfo* type = engine::TypeRegistry::instance().find(typeName);
    if (!object || !type) return nullptr;
    for (const auto& c : object->components())
        if (type->isInstance(*c)) return c.get();
    return nullptr;
}

engine::Behaviour* findInScene(const engine::Engine& engine, std::string_view typeName) {
    const engine::TypeInfo* type = engine::TypeRegistry::instance().find(typeName);
    if (!type) return nullptr;
    for (const engine::GameObject* root : engine.roots())
        if (engine::Behaviour* found = findInTree(*root, *type)) return found;
    return nullptr;
}

bool call(engine::Behaviour* component, std::string_view method, const engine::Json& argument) {
    if (!component) return false;
    const engine::MethodInfo* bound = component->type().method(method);
    if (!bound) {
        logError(*component, std::string(method) + ": no such bindable method");
        return false;
    }
    // An empty string from the record means success; other text is the reason for the refusal and
    // goes to the log.
    if (std::string error = bound->call(*component, argument, &kPlainValues); !error.empty()) {
        logError(*component, std::string(method) + ": " + error);
        return false;
    }
    return true;
}

// An unknown field is not logged here, unlike in set, so a caller can use this to probe for it.
std::optional<engine::Json> get(const engine::Behaviour* component, std::string_view field) {
    if (!component) return std::nullopt;
    const engine::FieldInfo* declared = component->type().field(field);
    if (!declared) return std::nullopt;
    return declared->get(*component);
}

// No conversion is tried: a field holding the text "5" gives nothing, while the whole number 5
// gives 5.0f.
std::optional<float> getNumber(const engine::Behaviour* component, std::string_view field) {
    std::optional<engine::Json> value = get(component, field);
    if (!value || !value->is_number()) return std::nullopt;
    return value->get<float>();
}

bool set(engine::Behaviour* component, std::string_view field, const engine::Json& value) {
    if (!component) return false;
    const engine::FieldInfo* declared = component->type().field(field);
    if (!declared) {
        logError(*component, std::string(field) + ": no such field");
        return false;
    }
    if (std::string error = declared->set(*component, value, kPlainValues); !error.empty()) {
        logError(*component, std::string(field) + ": " + error);
        return false;
    }
    return true;
}

}  // namespace game::bound
