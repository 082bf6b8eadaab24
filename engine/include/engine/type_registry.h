// One declaration per component type: its name, fields, references and bindable methods.
//
// A component declares itself once, in its class:
//
//     class ImmigrantManager : public engine::Behaviour {
//     public:
//         int section = 1;
//         engine::Ref<AudioManager> audio;
//         void Next();
//         static void describe(engine::TypeBuilder<ImmigrantManager>& t) {
//             t.field("section", &ImmigrantManager::section);
//             t.field("audio", &ImmigrantManager::audio);
//             t.method("Next", &ImmigrantManager::Next);
//         }
//     };
//
// and registers in its .cpp with ENGINE_COMPONENT(ImmigrantManager). The scene loader, the
// scenario runner, timed steps, UI and animation event bindings and the tests all go through
// this one declaration; there is no second list to keep in step.
//
// Field values travel as JSON. FieldCodec<T> says how a C++ field type is written and read;
// the codecs below cover numbers, strings, vectors, colours, enums, references, clips,
// templates, events and lists of any of these.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio_clip.h"
#include "engine/behaviour.h"
#include "engine/color.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

using Json = nlohmann::json;
class Behaviour;
class GameObject;
class TypeInfo;
struct MethodInfo;

// A template: an object description from a scene file, copied into the scene on request.
struct Template {
    std::shared_ptr<const Json> document;  // the whole scene file; keeps `description` alive
    const Json* description = nullptr;     // the template's object, inside `document`
    std::string name;
    std::string sourceFile;  // for error messages
    explicit operator bool() const { return description != nullptr; }
};

// One call bound in a scene file: a method of a component, with an optional fixed argument.
struct EventBinding {
    Ref<Behaviour> target;
    const MethodInfo* method = nullptr;
    Json argument;  // null when the method takes none, or when the caller supplies it
};

// A list of bindings called together, like a button's click.
struct Event {
    std::vector<EventBinding> bindings;
    // Calls every binding whose target is still alive. A binding without a fixed argument
    // receives `dynamicArgument` (e.g. a slider's new value).
    void invoke(const Json& dynamicArgument = nullptr) const;
    bool empty() const { return bindings.empty(); }
};

// What a decoder may ask of the loader while reading a field.
class ResolveContext {
public:
    virtual ~ResolveContext() = default;
    // An object by path: "/A/B" from the scene root; inside a template "." is the template's
    // root and "./C" its child. nullptr when no such object exists.
    virtual GameObject* findObject(std::string_view path) const = 0;
    // An audio clip by asset name ("cues/stamp" for assets/audio/cues/stamp.wav).
    virtual AudioClip findClip(std::string_view name, std::string& error) const = 0;
    virtual Template findTemplate(std::string_view name) const = 0;
};

// Names for an enum's values in scene files; specialise with ENGINE_ENUM_NAMES.
template <class E>
struct EnumNames {
    static std::span<const char* const> names() { return {}; }
};

template <class T, class Enable = void>
struct FieldCodec;  // see type_codecs.h

struct FieldInfo {
    std::string name;
    std::string kind;  // human-readable type name for error messages ("int", "list of Vec3")
    std::function<Json(const Behaviour&)> get;
    // Returns an empty string on success, else what is wrong with the value.
    std::function<std::string(Behaviour&, const Json&, const ResolveContext&)> set;
};

struct MethodInfo {
    std::string name;
    // Empty when the method takes no argument; else the arguments' kinds for messages
    // ("int", or "string, float" for several).
    std::string argumentKind;
    // One entry per argument, in order; empty when the method takes none.
    std::vector<std::string> argumentKinds;
    // Calls the method; returns an empty string or what is wrong with the argument. A method
    // of one argument takes its value as it stands; a method of several takes a JSON list with
    // one value per argument (["Good morning.", 2]).
    std::function<std::string(Behaviour&, const Json&, const ResolveContext*)> call;
};

class TypeInfo {
public:
    std::string name;
    std::function<std::unique_ptr<Behaviour>()> create;
    std::function<bool(const Behaviour&)> isInstance;
    // The frame hooks the type overrides (detail::HookBit); the engine walks only those.
    unsigned frameHooks = detail::kFrameHooks;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* field(std::string_view fieldName) const;
    const MethodInfo* method(std::string_view methodName) const;
};

class TypeRegistry {
public:
    static TypeRegistry& instance();

    template <class T>
    const TypeInfo& add(std::string name);
    const TypeInfo* find(std::string_view name) const;
    template <class T>
    const TypeInfo& of() const {
        return *byType_.at(std::type_index(typeid(T)));
    }
    std::vector<const TypeInfo*> all() const;

private:
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byType_;
};

template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F>
    TypeBuilder& field(std::string name, F C::*member);
    // A bindable method: void C::Method(), or void C::Method(A...) whose arguments are field
    // types (int, float, bool, string, clips...) and come from the binding or the caller; a
    // method of several arguments receives them as one JSON list (see MethodInfo::call).
    TypeBuilder& method(std::string name, void (C::*fn)());
    template <class... A>
    requires(sizeof...(A) > 0) TypeBuilder& method(std::string name, void (C::*fn)(A...));

private:
    TypeInfo& info_;
};

}  // namespace engine

#include "engine/type_codecs.h"

namespace engine {

template <class C>
template <class F>
TypeBuilder<C>& TypeBuilder<C>::field(std::string name, F C::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldCodec<F>::kind();
    f.get = [member](const Behaviour& b) {
        return FieldCodec<F>::encode(static_cast<const C&>(b).*member);
    };
    f.set = [member](Behaviour& b, const Json& value, const ResolveContext& ctx) {
        F decoded{};
        std::string error = FieldCodec<F>::decode(value, decoded, ctx);
        if (error.empty()) static_cast<C&>(b).*member = std::move(decoded);
        return error;
    };
    info_.fields.push_back(std::move(f));
    return *this;
}

template <class C>
TypeBuilder<C>& TypeBuilder<C>::method(std::string name, void (C::*fn)()) {
    MethodInfo m;
    m.name = std::move(name);
    m.call = [fn](Behaviour& b, const Json&, const ResolveContext*) {
        (static_cast<C&>(b).*fn)();
        return std::string();
    };
    info_.methods.push_back(std::move(m));
    return *this;
}

namespace detail {

// Decodes the arguments of a bound method of several arguments from a JSON list into `out`.
template <class Tuple, size_t... I>
std::string decodeArguments(const Json& list, Tuple& out, const ResolveContext& ctx,
                            std::index_sequence<I...>) {
    constexpr size_t kCount = sizeof...(I);
    if (!list.is_array() || list.size() != kCount)
        return "expected a list of " + std::to_string(kCount) + " arguments, got " +
               describeJson(list);
    std::string error;
    auto decodeOne = [&]<size_t N>(std::integral_constant<size_t, N>) {
        if (!error.empty()) return;  // only the first bad argument is reported
        std::string e =
            FieldCodec<std::tuple_element_t<N, Tuple>>::decode(list[N], std::get<N>(out), ctx);
        if (!e.empty()) error = "argument " + std::to_string(N + 1) + ": " + e;
    };
    (decodeOne(std::integral_constant<size_t, I>()), ...);
    return error;
}

}  // namespace detail

template <class C>
template <class... A>
requires(sizeof...(A) > 0) TypeBuilder<C>
&TypeBuilder<C>::method(std::string name, void (C::*fn)(A...)) {
    MethodInfo m;
    m.name = std::move(name);
    m.argumentKinds = {FieldCodec<std::remove_cvref_t<A>>::kind()...};
    for (const std::string& kind : m.argumentKinds)
        m.argumentKind += (m.argumentKind.empty() ? "" : ", ") + kind;
    if constexpr (sizeof...(A) == 1) {
        using Arg = std::tuple_element_t<0, std::tuple<std::remove_cvref_t<A>...>>;
        m.call = [fn](Behaviour& b, const Json& value, const ResolveContext* ctx) {
            Arg decoded{};
            std::string error = FieldCodec<Arg>::decode(value, decoded, *ctx);
            if (!error.empty()) return error;
            (static_cast<C&>(b).*fn)(decoded);
            return std::string();
        };
    } else {
        m.call = [fn](Behaviour& b, const Json& value, const ResolveContext* ctx) {
            std::tuple<std::remove_cvref_t<A>...> decoded{};
            std::string error =
                detail::decodeArguments(value, decoded, *ctx, std::index_sequence_for<A...>());
            if (!error.empty()) return error;
            std::apply([&](auto&... args) { (static_cast<C&>(b).*fn)(args...); }, decoded);
            return std::string();
        };
    }
    info_.methods.push_back(std::move(m));
    return *this;
}

template <class T>
const TypeInfo& TypeRegistry::add(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->create = [] { return std::unique_ptr<Behaviour>(new T()); };
    info->isInstance = [](const Behaviour& b) { return dynamic_cast<const T*>(&b) != nullptr; };
    info->frameHooks = detail::frameHooksOf<T>();
    TypeBuilder<T> builder(*info);
    T::describe(builder);
    TypeInfo* raw = info.get();
    byType_[std::type_index(typeid(T))] = raw;
    byName_[name] = std::move(info);
    return *raw;
}

namespace detail {
template <class T>
struct ComponentRegistrar {
    explicit ComponentRegistrar(const char* name) { TypeRegistry::instance().add<T>(name); }
};
}  // namespace detail

}  // namespace engine

// Registers a component type under its class name; write once, in the type's .cpp file.
#define ENGINE_COMPONENT(Type) \
    static const ::engine::detail::ComponentRegistrar<Type> engineRegistrar_##Type(#Type)

// Gives an enum's values names in scene files: ENGINE_ENUM_NAMES(Fruit, "Apple", "Pear").
#define ENGINE_ENUM_NAMES(Enum, ...)                           \
    template <>                                                \
    struct engine::EnumNames<Enum> {                           \
        static std::span<const char* const> names() {          \
            static const char* const kNames[] = {__VA_ARGS__}; \
            return kNames;                                     \
        }                                                      \
    }
