/*
 * Turns a "Component.member" text into a MemberRef and reads or writes the value behind it.
 * resolveMember comes first and checks the names; the other functions look the member up again by
 * name and rely on that check. A null type stands for the transform throughout: componentFor then
 * gives a null component with found true, and readMember and writeMember take a null component as
 * the sign to use kTransformMembers.
 */
#include "scenario/members.h"

#include "engine/engine.h"
#include "engine/object.h"

namespace engine::scenario {

namespace {

constexpr std::string_view kTransform = "Transform";

// The transform's members, in the units of scene files: positions and scales as [x, y, z],
// rotations as Euler degrees. `set` is null for the read-only ones.
struct TransformMember {
    // The part after "Transform." exactly as a scenario writes it; matching is case-sensitive.
    const char* name;
    // Copied into MemberRef::rotation by resolveMember.
    bool rotation;
    Json (*get)(const Transform&);
    void (*set)(Transform&, const Json&, const ResolveContext&, std::string&);
};

// The setter is a template argument, so each instance is a plain function that fits
// TransformMember::set. A value that does not decode leaves the transform untouched and its reason
// in error.
template <class T, void (Transform::*Setter)(T)>
void setWith(Transform& t, const Json& value, const ResolveContext& ctx, std::string& error) {
    T decoded{};
    error = FieldCodec<T>::decode(value, decoded, ctx);
    if (error.empty()) (t.*Setter)(decoded);
}

const TransformMember kTransformMembers[] = {
    {"position", false, [](const Transform& t) { return FieldCodec<Vec3>::encode(t.position()); },
     setWith<Vec3, &Transform::setPosition>},
    {"localPosition", false,
     [](const Transform& t) { return FieldCodec<Vec3>::encode(t.localPosition()); },
     setWith<Vec3, &Transform::setLocalPosition>},
    {"rotation", true, [](const Transform& t) { return FieldCodec<Quat>::encode(t.rotation()); },
     setWith<Quat, &Transform::setRotation>},
    {"localRotation", true,
     [](const Transform& t) { return FieldCodec<Quat>::encode(t.localRotation()); },
     setWith<Quat, &Transform::setLocalRotation>},
    {"localScale", false,
     [](const Transform& t) { return FieldCodec<Vec3>::encode(t.localScale()); },
     setWith<Vec3, &Transform::setLocalScale>},
    {"forward", false, [](const Transform& t) { return FieldCodec<Vec3>::encode(t.forward()); },
     nullptr},
};

// Returns null for an unknown name; resolveMember turns that into a message listing the members.
const TransformMember* transformMember(std::string_view name) {
    for (const TransformMember& m : kTransformMembers)
        if (name == m.name) return &m;
    return nullptr;
}

template <class List, class NameOf>
std::string namesOf(const List& list, NameOf nameOf) {
    std::string names;
    for (const auto& item : list) names += (names.empty() ? "" : ", ") + std::string(nameOf(item));
    return names.empty() ? "none" : names;
}

}  // namespace

GameObject* LiveSceneContext::findObject(std::string_view path) const {
    return engine_.findPath(path);
}

AudioClip LiveSceneContext::findClip(std::string_view name, std::string& error) const {
    return engine_.clip(name, &error);
}

Template LiveSceneContext::findTemplate(std::string_view) const { return {}; }

std::string resolveMember(std::string_view reference, bool method, MemberRef& out) {
    // The first dot splits the text, so "A.b.c" means member "b.c" of "A"; a dot at either end is
    // refused because one half would be empty.
    size_t dot = reference.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == reference.size())
        return "expected Component." + std::string(method ? "Method" : "field") + ", got \"" +
               std::string(reference) + "\"";
    out.component = std::string(reference.substr(0, dot));
    out.member = std::string(reference.substr(dot + 1));

    // Tested before the registry, so this name always means the built-in table.
    if (out.component == kTransform) {
        if (method) return "Transform has no bindable methods";
        const TransformMember* m = transformMember(out.member);
        if (!m)
            return "Transform has no member \"" + out.member + "\" (members: " +
                   namesOf(kTransformMembers, [](const TransformMember& t) { return t.name; }) +
                   ")";
        out.type = nullptr;
        out.rotation = m->rotation;
        return {};
    }

    out.type = TypeRegistry::instance().find(out.component);
    if (!out.type) return "unknown component type \"" + out.component + "\"";
    if (method) {
        if (!out.type->method(out.member))
            return out.component + " has no bindable method \"" + out.member + "\" (methods: " +
                   namesOf(out.type->methods, [](const MethodInfo& m) { return m.name; }) + ")";
        return {};
    }
    const FieldInfo* field = out.type->field(out.member);
    if (!field)
        return out.component + " has no field \"" + out.member + "\" (fields: " +
               namesOf(out.type->fields, [](const FieldInfo& f) { return f.name; }) + ")";
    out.rotation = field->kind == FieldCodec<Quat>::kind();
    return {};
}

bool isWritable(const MemberRef& member) {
    if (member.type) return true;
    const TransformMember* m = transformMember(member.member);
    return m && m->set;
}

bool isNumeric(const MemberRef& member) {
    // The transform's members are vectors and rotations, so none of them can be ordered.
    if (!member.type) return false;
    const FieldInfo* field = member.type->field(member.member);
    return field &&
           (field->kind == FieldCodec<int>::kind() || field->kind == FieldCodec<float>::kind());
}

Behaviour* componentFor(GameObject& object, const MemberRef& member, bool& found) {
    // Tells the two null results apart: the transform (true) and a missing component (false).
    found = true;
    if (!member.type) return nullptr;
    // Scenario commands run between frames, when destruction requested in a frame is done.
    for (const auto& c : object.components())
        if (member.type->isInstance(*c)) return c.get();
    found = false;
    return nullptr;
}

Json readMember(GameObject& object, Behaviour* component, const MemberRef& member) {
    // The lookup result is used without a test, so the member must have passed resolveMember.
    if (!component) return transformMember(member.member)->get(object.transform());
    return member.type->field(member.member)->get(*component);
}

std::string writeMember(GameObject& object, Behaviour* component, const MemberRef& member,
                        const Json& value, const ResolveContext& context) {
    if (!component) {
        std::string error;
        // The setter is null for a read-only member such as forward, so isWritable must have
        // accepted the member before this call.
        transformMember(member.member)->set(object.transform(), value, context, error);
        return error;
    }
    return member.type->field(member.member)->set(*component, value, context);
}

}  // namespace engine::scenario
