// Reading and writing an Animator's state machine in scene files (format in animator.h).
#include <initializer_list>

#include "engine/animator.h"

namespace engine {

namespace {

// Indexed by the AnimatedProperty value: readTrack turns a position here into the enumerator and
// encode goes the other way, so the order must match the enum's.
const char* const kPropertyNames[] = {
    "localPosition", "localEulerAngles", "localScale", "active", "color", "alpha"};

// Decoding stops at the first problem; the message says where it is.
struct Refusal {
    std::string message;
};

// Never returns, so callers go on as if their checks held. `where` grows with the nesting, giving
// messages such as "state 1: track 0: key 2: expected [time, value]".
void refuse(const std::string& where, const std::string& what) { throw Refusal{where + what}; }

// Turns a misspelt optional key into an error; otherwise it would be passed over and the default
// used unnoticed. Callers check first that `j` is an object.
void allowOnly(const Json& j, std::initializer_list<const char*> keys, const std::string& where) {
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* k : keys) known = known || key == k;
        if (!known) refuse(where, "unknown key \"" + key + "\"");
    }
}

// The reference points into `j` and lasts only as long as it does.
const Json& require(const Json& j, const char* key, const std::string& where) {
    if (!j.contains(key)) refuse(where, "missing \"" + std::string(key) + "\"");
    return j[key];
}

std::string readName(const Json& j, const char* key, const std::string& where) {
    const Json& v = require(j, key, where);
    if (!v.is_string() || v.get<std::string>().empty())
        refuse(where, "\"" + std::string(key) + "\" must be a non-empty string");
    return v.get<std::string>();
}

float readNumber(const Json& j, const std::string& what, const std::string& where) {
    if (!j.is_number() || !std::isfinite(j.get<double>()))
        refuse(where, what + " must be a number, got " + detail::describeJson(j));
    return j.get<float>();
}

// `m` must already hold all its states, which is why decode reads them before the default and the
// transitions; a transition may then name states in any order.
int stateIndex(const AnimatorMachine& m, const Json& j, const char* key, const std::string& where) {
    std::string name = readName(j, key, where);
    int index = m.findState(name);
    if (index < 0) refuse(where, "\"" + std::string(key) + "\": no state named \"" + name + "\"");
    return index;
}

// Packs whichever type the property takes into four floats, with unused ones zero: true for Active
// becomes 1, 0, 0, 0, and a vector fills the first three. writeValue reverses this, and applyPose
// reads the same places.
AnimationValue readValue(AnimatedProperty property, const Json& j, const std::string& where,
                         const ResolveContext& ctx) {
    // Each decoder leaves its message in `e`; a value that decodes is returned at once.
    std::string e;
    switch (property) {
        case AnimatedProperty::Active: {
            bool shown = false;
            e = FieldCodec<bool>::decode(j, shown, ctx);
            if (e.empty()) return {shown ? 1.0f : 0.0f, 0, 0, 0};
            break;
        }
        case AnimatedProperty::Color: {
            Color c;
            e = FieldCodec<Color>::decode(j, c, ctx);
            if (e.empty()) return {c.r, c.g, c.b, c.a};
            break;
        }
        case AnimatedProperty::Alpha: {
            // readNumber throws by itself on a bad number, so `e` plays no part in this case.
            const float alpha = readNumber(j, "the alpha", where);
            if (alpha < 0 || alpha > 1) refuse(where, "the alpha must lie between 0 and 1");
            return {alpha, 0, 0, 0};
        }
        default: {
            Vec3 v;
            e = FieldCodec<Vec3>::decode(j, v, ctx);
            if (e.empty()) return {v.x, v.y, v.z, 0};
            break;
        }
    }
    refuse(where, e);
    // Not reached, since refuse throws; it only gives the function a return value on this path.
    return {};
}

Json writeValue(AnimatedProperty property, const AnimationValue& v) {
    switch (property) {
        case AnimatedProperty::Active:
            // The same threshold as in applyPose, so what is saved is what playback shows.
            return v[0] >= 0.5f;
        case AnimatedProperty::Color:
            return FieldCodec<Color>::encode(Color{v[0], v[1], v[2], v[3]});
        case AnimatedProperty::Alpha:
            return v[0];
        default:
            return FieldCodec<Vec3>::encode(Vec3{v[0], v[1], v[2]});
    }
}

AnimationTrack readTrack(const Json& j, const std::string& where, const ResolveContext& ctx) {
    if (!j.is_object()) refuse(where, "expected {\"path\", \"property\", \"keys\"}");
    allowOnly(j, {"path", "property", "keys"}, where);
    AnimationTrack track;
    // Without a path the track's stays empty, which resolveTargets takes as the animator's own
    // object.
    if (j.contains("path")) {
        if (!j["path"].is_string()) refuse(where, "\"path\" must be a child path");
        track.path = j["path"].get<std::string>();
        if (!track.path.empty() && track.path.front() == '/')
            refuse(where, "\"path\" is relative to the animator's object, without a leading '/'");
    }
    // Read before the keys, whose values are decoded according to it.
    const std::string property = readName(j, "property", where);
    bool known = false;
    for (size_t i = 0; i < std::size(kPropertyNames); ++i)
        if (property == kPropertyNames[i]) {
            track.property = static_cast<AnimatedProperty>(i);
            known = true;
        }
    if (!known)
        refuse(where, "unknown property \"" + property +
                          "\" (one of: localPosition, localEulerAngles, localScale, active, "
                          "color, alpha)");
    const Json& keys = require(j, "keys", where);
    if (!keys.is_array() || keys.empty()) refuse(where, "\"keys\" must be a non-empty list");
    for (size_t k = 0; k < keys.size(); ++k) {
        const std::string at = where + "key " + std::to_string(k) + ": ";
        if (!keys[k].is_array() || keys[k].size() != 2) refuse(at, "expected [time, value]");
        AnimationKey key;
        key.time = readNumber(keys[k][0], "the time", at);
        if (key.time < 0) refuse(at, "the time must not be negative");
        // Strictly increasing times keep the binary search in AnimationTrack::sample valid and the
        // span it divides by above zero. They are compared as floats, so two times that round to
        // the same float are refused too.
        if (!track.keys.empty() && key.time <= track.keys.back().time)
            refuse(at, "times must increase from key to key");
        key.value = readValue(track.property, keys[k][1], at, ctx);
        track.keys.push_back(key);
    }
    return track;
}

AnimatorState readState(const Json& j, const std::string& where, const ResolveContext& ctx) {
    if (!j.is_object()) refuse(where, "expected a state {\"name\", \"length\", ...}");
    allowOnly(j, {"name", "length", "loop", "tracks", "events", "clip"}, where);
    AnimatorState s;
    s.name = readName(j, "name", where);
    if (j.contains("clip")) {
        // Only the name is stored here; Animator::playClip can append tracks and set the length
        // later, and encode writes the name back.
        s.clip = readName(j, "clip", where);
        if (j.contains("length"))
            refuse(where, "a state with a \"clip\" takes the clip's length; drop \"length\"");
    }
    // Read before the events, whose times are checked against it.
    if (j.contains("length")) s.length = readNumber(j["length"], "\"length\"", where);
    // normalizedTime and fireEvents divide by the length and applyPose takes a remainder by it, so
    // zero must not get through. Written as a negation, the test would catch NaN as well.
    if (!(s.length > 0)) refuse(where, "\"length\" must be more than 0 seconds");
    if (j.contains("loop")) {
        std::string e = FieldCodec<bool>::decode(j["loop"], s.loop, ctx);
        if (!e.empty()) refuse(where, "\"loop\": " + e);
    }
    // These tracks come first in the list; playClip appends after them, and encode relies on that
    // order to tell the two apart.
    if (j.contains("tracks")) {
        if (!j["tracks"].is_array()) refuse(where, "\"tracks\" must be a list");
        for (size_t i = 0; i < j["tracks"].size(); ++i)
            s.tracks.push_back(
                readTrack(j["tracks"][i], where + "track " + std::to_string(i) + ": ", ctx));
    }
    if (j.contains("events")) {
        if (!j["events"].is_array()) refuse(where, "\"events\" must be a list");
        for (size_t i = 0; i < j["events"].size(); ++i) {
            const Json& e = j["events"][i];
            const std::string at = where + "event " + std::to_string(i) + ": ";
            if (!e.is_object()) refuse(at, "expected {\"time\", \"call\"}");
            allowOnly(e, {"time", "call"}, at);
            AnimationEvent event;
            event.time = readNumber(require(e, "time", at), "\"time\"", at);
            // Both ends are allowed: with a length of 2, times 0 and 2 pass and 2.5 is refused.
            if (event.time < 0 || event.time > s.length)
                refuse(at, "\"time\" must lie within the state's length");
            std::string error = FieldCodec<Event>::decode(require(e, "call", at), event.call, ctx);
            if (!error.empty()) refuse(at, "\"call\": " + error);
            s.events.push_back(std::move(event));
        }
    }
    return s;
}

AnimatorTransition readTransition(const Json& j, const AnimatorMachine& m,
                                  const std::string& where) {
    if (!j.is_object()) refuse(where, "expected {\"from\", \"to\", <condition>}");
    allowOnly(j,
              {"from", "to", "trigger", "bool", "equals", "float", "greater", "less", "exitTime"},
              where);
    AnimatorTransition t;
    // Here "any" means the wildcard and leaves `from` at its default; "to" has no such wildcard
    // and must name a state.
    if (readName(j, "from", where) != "any") t.from = stateIndex(m, j, "from", where);
    t.to = stateIndex(m, j, "to", where);
    using Kind = AnimatorCondition::Kind;
    // The conditions gathered from here on must all hold at once for the transition to be taken.
    // Fields that a kind does not use get filler values.
    if (j.contains("trigger"))
        t.conditions.push_back({Kind::Trigger, readName(j, "trigger", where), 0, true});
    if (j.contains("bool")) {
        const Json& equals = require(j, "equals", where);
        if (!equals.is_boolean()) refuse(where, "\"equals\" must be true or false");
        t.conditions.push_back(
            {Kind::BoolEquals, readName(j, "bool", where), 0, equals.get<bool>()});
    } else if (j.contains("equals")) {
        refuse(where, "\"equals\" needs a \"bool\" parameter");
    }
    if (j.contains("float")) {
        // Giving both "greater" and "less" makes two conditions on one parameter, an open range:
        // greater 1 and less 3 hold at 2 but not at 1 or 3.
        std::string name = readName(j, "float", where);
        if (!j.contains("greater") && !j.contains("less"))
            refuse(where, "\"float\" needs \"greater\" or \"less\"");
        if (j.contains("greater"))
            t.conditions.push_back(
                {Kind::FloatGreater, name, readNumber(j["greater"], "\"greater\"", where), true});
        if (j.contains("less"))
            t.conditions.push_back(
                {Kind::FloatLess, name, readNumber(j["less"], "\"less\"", where), true});
    } else if (j.contains("greater") || j.contains("less")) {
        refuse(where, "\"greater\" and \"less\" need a \"float\" parameter");
    }
    if (j.contains("exitTime")) {
        // Exit time is measured in lengths of the state being left, so the transition has to say
        // which state that is.
        if (t.from == AnimatorTransition::kAnyState)
            refuse(where, "\"exitTime\" needs a \"from\" state");
        float at = readNumber(j["exitTime"], "\"exitTime\"", where);
        // There is no upper limit: 1.5 waits for one and a half lengths, since normalizedTime runs
        // on past 1.
        if (at < 0) refuse(where, "\"exitTime\" must not be negative");
        t.conditions.push_back({Kind::ExitTime, {}, at, true});
    }
    // std::all_of is true for an empty list, so findTransition would take such a transition
    // without waiting for anything.
    if (t.conditions.empty())
        refuse(where, "a transition needs a trigger, bool, float or exitTime condition");
    return t;
}

}  // namespace

// Returns an empty string on success, else the message of the first refusal. The machine is built
// in a local and moved to `out` last, so a refused one leaves `out` as it was.
std::string FieldCodec<AnimatorMachine>::decode(const Json& j, AnimatorMachine& out,
                                                const ResolveContext& ctx) {
    try {
        if (!j.is_object()) refuse("", "expected {\"default\", \"states\", \"transitions\"}");
        allowOnly(j, {"default", "states", "transitions"}, "");
        AnimatorMachine m;
        const Json& states = require(j, "states", "");
        if (!states.is_array() || states.empty()) refuse("", "\"states\" must be a non-empty list");
        for (size_t i = 0; i < states.size(); ++i) {
            const std::string where = "state " + std::to_string(i) + ": ";
            m.states.push_back(readState(states[i], where, ctx));
            // findState gives the first match, so a repeated name yields an earlier index: for
            // idle, walk, idle the third state finds 0 instead of 2.
            if (m.findState(m.states.back().name) != static_cast<int>(i))
                refuse(where, "a second state named \"" + m.states.back().name + "\"");
        }
        // The list is known to be non-empty here, so 0 is a valid fallback. Animator indexes its
        // states with defaultState and a transition's `to` unchecked, relying on them being real
        // indices.
        m.defaultState = j.contains("default") ? stateIndex(m, j, "default", "") : 0;
        if (j.contains("transitions")) {
            const Json& ts = j["transitions"];
            if (!ts.is_array()) refuse("", "\"transitions\" must be a list");
            for (size_t i = 0; i < ts.size(); ++i)
                m.transitions.push_back(
                    readTransition(ts[i], m, "transition " + std::to_string(i) + ": "));
        }
        out = std::move(m);
        return {};
    } catch (const Refusal& r) {
        return r.message;
    }
}

Json FieldCodec<AnimatorMachine>::encode(const AnimatorMachine& m) {
    Json states = Json::array();
    for (const AnimatorState& s : m.states) {
        // With 5 tracks of which 3 came from a clip, indices 0 and 1 are written. Adding
        // clipTracks on the left of the comparison avoids subtracting unsigned sizes, which could
        // wrap.
        Json tracks = Json::array();
        // A clip's tracks are not written: the model adds them again where the state is read.
        for (size_t i = 0; i + s.clipTracks < s.tracks.size(); ++i) {
            const AnimationTrack& t = s.tracks[i];
            Json keys = Json::array();
            for (const AnimationKey& k : t.keys)
                keys.push_back({k.time, writeValue(t.property, k.value)});
            tracks.push_back({{"path", t.path},
                              {"property", kPropertyNames[static_cast<int>(t.property)]},
                              {"keys", keys}});
        }
        Json events = Json::array();
        for (const AnimationEvent& e : s.events)
            events.push_back({{"time", e.time}, {"call", FieldCodec<Event>::encode(e.call)}});
        Json state = {{"name", s.name}, {"loop", s.loop}, {"tracks", tracks}, {"events", events}};
        // One or the other, never both: readState refuses a length beside a clip.
        if (s.clip.empty())
            state["length"] = s.length;
        else
            state["clip"] = s.clip;
        states.push_back(state);
    }
    Json transitions = Json::array();
    for (const AnimatorTransition& t : m.transitions) {
        // Indices become names, which stateIndex looks up again on reading, so a saved transition
        // does not depend on the order of the states.
        Json j = {{"from", t.from == AnimatorTransition::kAnyState ? std::string("any")
                                                                   : m.states[t.from].name},
                  {"to", m.states[t.to].name}};
        for (const AnimatorCondition& c : t.conditions) {
            using Kind = AnimatorCondition::Kind;
            // The flat object has room for one condition of each kind, which is as many as
            // readTransition makes. Both float kinds write "float", and readTransition gives them
            // the same name.
            switch (c.kind) {
                case Kind::Trigger:
                    j["trigger"] = c.parameter;
                    break;
                case Kind::BoolEquals:
                    j["bool"] = c.parameter;
                    j["equals"] = c.equals;
                    break;
                case Kind::FloatGreater:
                    j["float"] = c.parameter;
                    j["greater"] = c.threshold;
                    break;
                case Kind::FloatLess:
                    j["float"] = c.parameter;
                    j["less"] = c.threshold;
                    break;
                case Kind::ExitTime:
                    j["exitTime"] = c.threshold;
                    break;
            }
        }
        transitions.push_back(j);
    }
    Json out = {{"states", states}, {"transitions", transitions}};
    // An empty machine has no state to name, and indexing its list would be out of range.
    if (!m.states.empty()) out["default"] = m.states[m.defaultState].name;
    return out;
}

}  // namespace engine
