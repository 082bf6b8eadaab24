/*
 * Collects button, axis, key and pointer input as it arrives and turns it into steady per-frame
 * state. Button, key, pointer and delta setters write only held or pending values, and beginFrame
 * latches those into what a frame reads, so it must run once per frame ahead of the queries. Axes
 * skip the latch and change at once.
 */
#include "engine/input.h"

#include <algorithm>

namespace engine {

namespace {
// Indexed by Key value, so the order must follow the enum; the assert below catches a wrong count
// but not two swapped names.
constexpr const char* kKeyNames[] = {"Tab",       "M", "F10", "Z",    "Escape", "Enter", "Space",
                                     "LeftShift", "W", "A",   "S",    "D",      "E",     "Q",
                                     "F",         "H", "Up",  "Down", "Left",   "Right"};
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count));
}  // namespace

// An unknown name gives Key::Count, which setKey and the key queries ignore.
Key keyFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kKeyNames); ++i)
        if (name == kKeyNames[i]) return static_cast<Key>(i);
    return Key::Count;
}

const char* keyName(Key key) {
    auto i = static_cast<size_t>(key);
    return i < std::size(kKeyNames) ? kKeyNames[i] : "";
}

void Input::setButton(std::string_view name, bool held) {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) it = buttons_.emplace(std::string(name), State{}).first;
    it->second.held = held;
}

void Input::setAxis(std::string_view name, float value) {
    // NaN or infinity becomes the neutral 0 instead of leaving the last value in force.
    if (!std::isfinite(value)) value = 0;
    auto it = axes_.find(name);
    if (it == axes_.end())
        axes_.emplace(std::string(name), value);
    else
        it->second = value;
}

void Input::setKey(Key key, bool held) {
    if (key != Key::Count) keys_[static_cast<int>(key)].held = held;
}

void Input::setPointer(Vec2 position, bool held) {
    pointerFeed_.position = position;
    pointerFeed_.held = held;
}

void Input::addPointerDelta(Vec2 delta) { pointerDeltaPending_ = pointerDeltaPending_ + delta; }

void Input::addLookDelta(Vec2 delta) {
    // A single NaN would spoil the whole sum until beginFrame clears it, so such deltas are
    // dropped.
    if (std::isfinite(delta.x) && std::isfinite(delta.y))
        lookDeltaPending_ = lookDeltaPending_ + delta;
}

// Leaves now and was alone, so the next beginFrame still reports buttonUp and keyUp for whatever
// was down.
void Input::releaseAll() {
    for (auto& [name, s] : buttons_) s.held = false;
    for (auto& [name, v] : axes_) v = 0;
    for (State& k : keys_) k.held = false;
    pointerFeed_.held = false;
    pointerDeltaPending_ = {};
    lookDeltaPending_ = {};
}

// Pressed before frame 1 and kept held: frame 1 has now without was (down), frame 2 has both.
// Released before frame 3: was without now (up). A second call in one frame would erase these
// edges.
void Input::beginFrame() {
    for (auto& [name, s] : buttons_) {
        s.was = s.now;
        s.now = s.held;
    }
    for (State& k : keys_) {
        k.was = k.now;
        k.now = k.held;
    }
    // The old held value has to be saved before the feed overwrites it.
    pointer_.was = pointer_.held;
    pointer_.held = pointerFeed_.held;
    pointer_.position = pointerFeed_.position;
    // Movement summed since the last call is handed over and cleared, so it counts for one frame
    // only.
    pointerDeltaThisFrame_ = pointerDeltaPending_;
    pointerDeltaPending_ = {};
    lookDeltaThisFrame_ = lookDeltaPending_;
    lookDeltaPending_ = {};
}

const Input::State* Input::find(std::string_view name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : &it->second;
}

bool Input::buttonDown(std::string_view name) const {
    const State* s = find(name);
    return s && s->now && !s->was;
}
bool Input::button(std::string_view name) const {
    const State* s = find(name);
    return s && s->now;
}
bool Input::buttonUp(std::string_view name) const {
    const State* s = find(name);
    return s && !s->now && s->was;
}
float Input::axis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

bool Input::keyDown(Key key) const {
    if (key == Key::Count) return false;
    const State& s = keys_[static_cast<int>(key)];
    return s.now && !s.was;
}
bool Input::key(Key key) const { return key != Key::Count && keys_[static_cast<int>(key)].now; }
bool Input::keyUp(Key key) const {
    if (key == Key::Count) return false;
    const State& s = keys_[static_cast<int>(key)];
    return !s.now && s.was;
}

}  // namespace engine
