// How each kind of component field is written to and read from JSON. Included by
// type_registry.h; add a specialisation here to make a new field type declarable.
//
// decode() returns an empty string on success, else a short description of what is wrong
// ("expected a number, got \"abc\""); the loader adds the file, object path and field name.
#pragma once

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

namespace detail {
std::string describeJson(const Json& value);  // a short quote of a value for messages
std::string objectPath(const GameObject* object);
GameObject* objectOf(const Behaviour* component);
// The first live component on `object` for which `matches` holds.
Behaviour* findComponent(const GameObject* object, bool (*matches)(const Behaviour&));
std::string decodeEvent(const Json& value, Event& out, const ResolveContext& ctx);
Json encodeEvent(const Event& event);

// A JSON number that a float holds: finite and within the float's range (1e300 would become
// infinity, which then compares and moves wrongly everywhere).
inline bool toFloat(const Json& j, float& out) {
    // Integers count as numbers too, so 2 is as good as 2.0. The kind is tested first because
    // get<double>() throws on a string, list or object.
    if (!j.is_number()) return false;
    double d = j.get<double>();
    // The range is tested while the value is still a double, since converting one beyond a float's
    // range is undefined. On a refusal `out` keeps its old value.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}
}  // namespace detail

// Strict on purpose of type: 0, 1 and "true" are all refused, and only JSON's own true and false
// pass.
template <>
struct FieldCodec<bool> {
    static std::string kind() { return "bool"; }
    static Json encode(bool v) { return v; }
    static std::string decode(const Json& j, bool& out, const ResolveContext&) {
        if (!j.is_boolean()) return "expected true or false, got " + detail::describeJson(j);
        out = j.get<bool>();
        return {};
    }
};

// The JSON library stores whole numbers as unsigned or signed and anything with a fraction or
// exponent as floating point, so decode() has a branch for each. 5, -5 and 5.0 are all accepted;
// 2.5 is not.
template <>
struct FieldCodec<int> {
    static std::string kind() { return "int"; }
    static Json encode(int v) { return v; }
    static std::string decode(const Json& j, int& out, const ResolveContext&) {
        if (j.is_number_unsigned()) {  // above INT64_MAX it would read back negative
            if (j.get<uint64_t>() > INT32_MAX) return "integer out of range";
            out = static_cast<int>(j.get<uint64_t>());
            return {};
        }
        // This test also holds for unsigned numbers, so it has to come after the unsigned branch.
        // A positive value can still arrive here, because encode() builds a signed number from an
        // int; hence both ends are checked.
        if (j.is_number_integer()) {
            auto v = j.get<int64_t>();
            if (v < INT32_MIN || v > INT32_MAX) return "integer out of range";
            out = static_cast<int>(v);
            return {};
        }
        if (j.is_number_float()) {
            double d = j.get<double>();
            // Infinity equals its own floor, so the size test is what stops it, and NaN fails the
            // comparison with its floor. The limit also keeps the cast below defined: 3.0 becomes
            // 3, while 3.5 falls through to the message.
            if (d == std::floor(d) && std::fabs(d) < 2147483647.0) {
                out = static_cast<int>(d);
                return {};
            }
        }
        return "expected a whole number, got " + detail::describeJson(j);
    }
};

template <>
struct FieldCodec<float> {
    static std::string kind() { return "float"; }
    // The float is widened to a double without loss, so it reads back as the same float, though
    // 0.1f is written as 0.10000000149011612.
    static Json encode(float v) { return v; }
    static std::string decode(const Json& j, float& out, const ResolveContext&) {
        // toFloat() would refuse a non-number as well; testing it here first gives a wrong kind
        // and a number out of range separate messages.
        if (!j.is_number()) return "expected a number, got " + detail::describeJson(j);
        if (!detail::toFloat(j, out)) return "number out of range for a float";
        return {};
    }
};

template <>
struct FieldCodec<std::string> {
    static std::string kind() { return "string"; }
    static Json encode(const std::string& v) { return v; }
    static std::string decode(const Json& j, std::string& out, const ResolveContext&) {
        if (!j.is_string()) return "expected a string, got " + detail::describeJson(j);
        out = j.get<std::string>();
        return {};
    }
};

// Reads a list of exactly N numbers for the vector and rotation codecs. `out` must have room for N
// floats and may be partly filled when an error is returned, so callers pass a local array and use
// it only after success.
template <class V, int N>
struct VectorCodec {
    static std::string decodeInto(const Json& j, float* out) {
        // The length has to be checked before the loop, because indexing a constant JSON list past
        // its end is undefined. Reading [1, 2] with N = 3 therefore stops here, with a message
        // that shows the form [x, y, z].
        if (!j.is_array() || j.size() != N)
            return "expected [" + std::string(N == 2 ? "x, y" : "x, y, z") + "], got " +
                   detail::describeJson(j);
        for (int i = 0; i < N; ++i)
            if (!detail::toFloat(j[i], out[i]))
                return "expected numbers in a float's range, got " + detail::describeJson(j);
        return {};
    }
};

template <>
struct FieldCodec<Vec2> {
    static std::string kind() { return "Vec2"; }
    static Json encode(Vec2 v) { return Json::array({v.x, v.y}); }
    static std::string decode(const Json& j, Vec2& out, const ResolveContext&) {
        float f[2];
        std::string e = VectorCodec<Vec2, 2>::decodeInto(j, f);
        // Assigned only once both numbers are good, so a bad second number never leaves a
        // half-changed vector.
        if (e.empty()) out = {f[0], f[1]};
        return e;
    }
};

template <>
struct FieldCodec<Vec3> {
    static std::string kind() { return "Vec3"; }
    static Json encode(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
    static std::string decode(const Json& j, Vec3& out, const ResolveContext&) {
        float f[3];
        std::string e = VectorCodec<Vec3, 3>::decodeInto(j, f);
        if (e.empty()) out = {f[0], f[1], f[2]};
        return e;
    }
};

// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
    static std::string kind() { return "rotation"; }
    static Json encode(Quat q) {
        // Several sets of angles can describe one rotation, so the three numbers written may
        // differ from those once read in.
        Vec3 e = q.eulerAngles();
        return Json::array({e.x, e.y, e.z});
    }
    static std::string decode(const Json& j, Quat& out, const ResolveContext&) {
        float f[3];
        std::string e = VectorCodec<Vec3, 3>::decodeInto(j, f);
        if (e.empty()) out = Quat::euler(f[0], f[1], f[2]);
        return e;
    }
};

// Accepts text or a list of three or four channels. Channels are not clamped here: a 2 stays 2.
template <>
struct FieldCodec<Color> {
    static std::string kind() { return "colour"; }
    static Json encode(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
    static std::string decode(const Json& j, Color& out, const ResolveContext&) {
        if (j.is_string()) {
            // Text that does not parse leaves this block without returning and reaches the general
            // message at the end, which names every accepted form.
            if (auto c = Color::parse(j.get<std::string>())) {
                out = *c;
                return {};
            }
        } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            // The fourth entry stays 1 when the list has only three, so [0.5, 0, 0] becomes an
            // opaque colour.
            float f[4] = {1, 1, 1, 1};
            for (size_t i = 0; i < j.size(); ++i)
                if (!detail::toFloat(j[i], f[i])) return "expected colour channels as numbers";
            out = {f[0], f[1], f[2], f[3]};
            return {};
        }
        return "expected \"#RRGGBB\", a colour name or [r, g, b, a], got " +
               detail::describeJson(j);
    }
};

// Chosen for every enum type through the template's second parameter. A value doubles as its index
// in the name list, so the enumerators must count up from 0 without gaps, in the same order as the
// names.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string kind() { return "enum"; }
    static Json encode(E v) {
        auto names = EnumNames<E>::names();
        // A negative value turns into a huge index here, so it fails the bounds test and is
        // written as a plain number, like any value that has no name.
        auto i = static_cast<size_t>(v);
        if (i < names.size()) return names[i];
        return static_cast<int>(v);
    }
    static std::string decode(const Json& j, E& out, const ResolveContext&) {
        auto names = EnumNames<E>::names();
        if (j.is_string()) {
            // The match is exact, including upper and lower case, and the first of two equal names
            // wins.
            for (size_t i = 0; i < names.size(); ++i)
                if (j.get<std::string>() == names[i]) {
                    out = static_cast<E>(i);
                    return {};
                }
            std::string allowed;
            for (auto n : names) allowed += std::string(allowed.empty() ? "" : ", ") + n;
            return "unknown value " + detail::describeJson(j) + " (one of: " + allowed + ")";
        }
        // A number is the value's position in the name list; anything past the list would be
        // cast to a value the code never handles (and index name tables out of bounds).
        if (j.is_number_integer()) {
            // Unsigned numbers are compared as unsigned, since a very large one would turn
            // negative as int64_t. With three names 0 to 2 pass, and 3 gives "value 3 out of range
            // (0 to 2)". A 2.0 never gets here: it is not stored as an integer.
            if (j.is_number_unsigned() ? j.get<uint64_t>() >= names.size()
                                       : j.get<int64_t>() < 0 ||
                                             j.get<int64_t>() >= static_cast<int64_t>(names.size()))
                return "value " + detail::describeJson(j) + " out of range (0 to " +
                       std::to_string(static_cast<int64_t>(names.size()) - 1) + ")";
            out = static_cast<E>(j.get<int64_t>());
            return {};
        }
        return "expected an enum name, got " + detail::describeJson(j);
    }
};

template <>
struct FieldCodec<ObjectRef> {
    static std::string kind() { return "object reference"; }
    static Json encode(const ObjectRef& r) {
        // Both arms are wrapped in Json because a string and nullptr have no common type for the
        // conditional.
        return r ? Json(detail::objectPath(r.get())) : Json(nullptr);
    }
    static std::string decode(const Json& j, ObjectRef& out, const ResolveContext& ctx) {
        // null is a valid value that clears the reference, unlike a path that leads nowhere, which
        // is an error.
        if (j.is_null()) {
            out = nullptr;
            return {};
        }
        if (!j.is_string()) return "expected an object path, got " + detail::describeJson(j);
        // The path is looked up at once, so the object must already exist when the field is
        // decoded.
        GameObject* o = ctx.findObject(j.get<std::string>());
        if (!o) return "no object at path " + detail::describeJson(j);
        out = o;
        return {};
    }
};

// Only the path of the owning object is written, not which of its components was meant. Reading
// takes the first live component of type T there, so with two of the same type the path leads to
// the first.
template <class T>
struct FieldCodec<Ref<T>> {
    static std::string kind() { return "component reference"; }
    static Json encode(const Ref<T>& r) {
        return r ? Json(detail::objectPath(detail::objectOf(r.get()))) : Json(nullptr);
    }
    static std::string decode(const Json& j, Ref<T>& out, const ResolveContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return {};
        }
        if (!j.is_string()) return "expected an object path, got " + detail::describeJson(j);
        GameObject* o = ctx.findObject(j.get<std::string>());
        if (!o) return "no object at path " + detail::describeJson(j);
        // A reference to any component takes the first one; GCC at -O3 rejects the cast that
        // would say so (a reference compared to null).
        Behaviour* c = detail::findComponent(o, [](const Behaviour& b) {
            // The lambda captures nothing, so that it converts to the plain function pointer
            // findComponent() takes; the type test comes from T alone.
            if constexpr (std::is_same_v<T, Behaviour>)
                return (void)b, true;
            else
                return dynamic_cast<const T*>(&b) != nullptr;
        });
        if (!c) return "the object at " + detail::describeJson(j) + " has no such component";
        // The cast needs no check of its own, since the lambda accepted this component as a T.
        out = static_cast<T*>(c);
        return {};
    }
};

template <>
struct FieldCodec<AudioClip> {
    static std::string kind() { return "audio clip"; }
    static Json encode(const AudioClip& c) { return c ? Json(c->name) : Json(nullptr); }
    static std::string decode(const Json& j, AudioClip& out, const ResolveContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return {};
        }
        if (!j.is_string()) return "expected a clip name, got " + detail::describeJson(j);
        std::string error;
        // `out` is assigned before the error is known, and the text findClip() puts in `error` is
        // the result. TypeBuilder::field decodes into a temporary, so a component's field keeps
        // its clip on failure.
        out = ctx.findClip(j.get<std::string>(), error);
        return error;
    }
};

template <>
struct FieldCodec<Template> {
    static std::string kind() { return "template"; }
    // Only the name is written; the description itself is looked up again by that name on reading.
    static Json encode(const Template& t) { return t ? Json(t.name) : Json(nullptr); }
    static std::string decode(const Json& j, Template& out, const ResolveContext& ctx) {
        if (j.is_null()) {
            out = {};
            return {};
        }
        if (!j.is_string()) return "expected a template name, got " + detail::describeJson(j);
        // A failed lookup has already replaced `out` with an empty template by the time the error
        // is returned.
        out = ctx.findTemplate(j.get<std::string>());
        if (!out) return "no template named " + detail::describeJson(j);
        return {};
    }
};

template <>
struct FieldCodec<Event> {
    static std::string kind() { return "event"; }
    static Json encode(const Event& e) { return detail::encodeEvent(e); }
    static std::string decode(const Json& j, Event& out, const ResolveContext& ctx) {
        return detail::decodeEvent(j, out, ctx);
    }
};

// Hands each element to its own type's codec, so lists of lists work too, and their kind reads
// "list of list of int".
template <class T>
struct FieldCodec<std::vector<T>> {
    static std::string kind() { return "list of " + FieldCodec<T>::kind(); }
    static Json encode(const std::vector<T>& v) {
        Json a = Json::array();
        for (const T& item : v) a.push_back(FieldCodec<T>::encode(item));
        return a;
    }
    static std::string decode(const Json& j, std::vector<T>& out, const ResolveContext& ctx) {
        if (!j.is_array()) return "expected a list, got " + detail::describeJson(j);
        out.clear();
        out.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            // A fresh item each time, so nothing carries over from the element before.
            T item{};
            std::string e = FieldCodec<T>::decode(j[i], item, ctx);
            // The first bad element ends the reading, with `out` holding those before it.
            // Positions count from 0: a bad second element is reported as "item 1: ...", and
            // nested lists add one such prefix per level.
            if (!e.empty()) return "item " + std::to_string(i) + ": " + e;
            out.push_back(std::move(item));
        }
        return {};
    }
};

}  // namespace engine
