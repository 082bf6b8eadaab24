/*
 * Finds component types, fields and methods by name, and uses them to turn JSON event bindings
 * into calls. decodeEvent resolves each binding in steps, from path to object, type name to
 * TypeInfo, then component and method, and stops at the first problem. encodeEvent writes bindings
 * back as paths and names, and Event::invoke calls them in list order. Decoding and calls report
 * failure as text, where an empty string means success.
 */
#include "engine/type_registry.h"

#include <algorithm>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/object.h"

namespace engine {

TypeRegistry& TypeRegistry::instance() {
    // Built on the first call, so code that runs during static initialization can already use it.
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : byName_) out.push_back(info.get());
    // Sorting by name makes the result independent of the map's own order.
    std::sort(out.begin(), out.end(),
              [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
    return out;
}

// Linear search; the pointer leads into the vector, so it holds only while fields is not changed.
const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view methodName) const {
    for (const MethodInfo& m : methods)
        if (m.name == methodName) return &m;
    return nullptr;
}

namespace detail {

std::string describeJson(const Json& value) {
    std::string text = value.dump();
    // 57 characters plus three dots keep the text at 60.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

// Returns the first match in the order components were added; object must not be null.
Behaviour* findComponent(const GameObject* object, bool (*matches)(const Behaviour&)) {
    for (const auto& c : object->components())
        if (matches(*c)) return c.get();
    return nullptr;
}

// Events are written as a list of bindings:
//   [{"target": "/Desk/Computer", "component": "Computer", "method": "Shotdown", "arg": 1}]
std::string decodeEvent(const Json& value, Event& out, const ResolveContext& ctx) {
    // Old bindings go first, so null input means an event with no bindings. After an error, out
    // still holds the bindings decoded before the bad one.
    out.bindings.clear();
    if (value.is_null()) return {};
    if (!value.is_array()) return "expected a list of bindings, got " + describeJson(value);
    for (size_t i = 0; i < value.size(); ++i) {
        const Json& b = value[i];
        std::string where = "binding " + std::to_string(i) + ": ";
        if (!b.is_object()) return where + "expected {\"target\", \"component\", \"method\"}";
        // Unknown keys are errors, so a misspelt "arg" is reported instead of silently dropped.
        for (const auto& [key, v] : b.items())
            if (key != "target" && key != "component" && key != "method" && key != "arg")
                return where + "unknown key \"" + key + "\"";
        if (!b.contains("target") || !b["target"].is_string())
            return where + "\"target\" must be an object path";
        if (!b.contains("component") || !b["component"].is_string())
            return where + "\"component\" must be a component type name";
        if (!b.contains("method") || !b["method"].is_string())
            return where + "\"method\" must be a method name";
        std::string targetPath = b["target"].get<std::string>();
        GameObject* target = ctx.findObject(targetPath);
        if (!target) return where + "no object at path \"" + targetPath + "\"";
        std::string typeName = b["component"].get<std::string>();
        const TypeInfo* type = TypeRegistry::instance().find(typeName);
        if (!type) return where + "unknown component type \"" + typeName + "\"";
        Behaviour* component = nullptr;
        for (const auto& c : target->components())
            if (&c->type() == type) {
                component = c.get();
                break;
            }
        if (!component) return where + targetPath + " has no " + typeName;
        std::string methodName = b["method"].get<std::string>();
        const MethodInfo* method = type->method(methodName);
        if (!method) return where + typeName + " has no bindable method \"" + methodName + "\"";
        // A missing "arg" and an explicit null mean the same: the binding has no fixed argument,
        // and invoke passes on the caller's.
        Json arg = b.contains("arg") ? b["arg"] : Json(nullptr);
        if (method->argumentKind.empty() && !arg.is_null())
            return where + methodName + " takes no argument";
        out.bindings.push_back({Ref<Behaviour>(component), method, arg});
    }
    return {};
}

Json encodeEvent(const Event& event) {
    Json a = Json::array();
    for (const EventBinding& b : event.bindings) {
        Behaviour* t = b.target.get();
        // A target that no longer resolves is written as null for both path and type.
        Json j = {{"target", t ? Json(t->gameObject().path()) : Json(nullptr)},
                  {"component", t ? Json(t->type().name) : Json(nullptr)},
                  {"method", b.method ? b.method->name : ""}};
        if (!b.argument.is_null()) j["arg"] = b.argument;
        a.push_back(j);
    }
    return a;
}

}  // namespace detail

namespace {
// Event arguments are plain values; they never need paths, clips or templates.
class NoResolve : public ResolveContext {
public:
    GameObject* findObject(std::string_view) const override { return nullptr; }
    AudioClip findClip(std::string_view, std::string& error) const override {
        error = "clips cannot be passed to an event";
        return nullptr;
    }
    Template findTemplate(std::string_view) const override { return {}; }
};
}  // namespace

void Event::invoke(const Json& dynamicArgument) const {
    // One shared instance suffices because the resolver has no state.
    static const NoResolve kNoResolve;
    // Copy first: a called method may rebind this event.
    std::vector<EventBinding> calls = bindings;
    for (const EventBinding& b : calls) {
        Behaviour* target = b.target.get();
        // Bindings whose target is gone are skipped without a message.
        if (!target || !b.method) continue;
        // The argument fixed in the binding wins over the caller's: with "arg": 1 in the binding,
        // invoke(5) still passes 1.
        const Json& arg = b.argument.is_null() ? dynamicArgument : b.argument;
        std::string error = b.method->call(*target, arg, &kNoResolve);
        // A failed call is logged and the remaining bindings still run.
        if (!error.empty())
            target->engine().log().error("event " + target->type().name + "." + b.method->name +
                                         ": " + error);
    }
}

}  // namespace engine
