// Input as the game reads it: named buttons, named axes, keyboard keys and one pointer.
//
// Whatever drives the game (the SDL front end, the scenario runner, a test) writes the held
// state with the set* calls; the engine calls beginFrame() once at the start of every frame,
// which turns the held states into "went down / went up this frame" edges. Readers therefore see
// one stable picture for the whole frame.
#pragma once

#include <cmath>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/math.h"

namespace engine {

// Hardware keys the game reads directly. The names match the scenario file's key names.
// clang-format off
enum class Key {
    Tab, M, F10, Z, Escape, Enter, Space, LeftShift, W, A, S, D, E, Q, F, H, Up, Down, Left, Right,
    Count
};
// clang-format on

// Returns the key for a name such as "Tab" or "F10", or Key::Count when there is none.
Key keyFromName(std::string_view name);
const char* keyName(Key key);

class Input {
public:
    // --- Feeding (front end, scenario runner, tests) ---
    void setButton(std::string_view name, bool held);
    // Sticks and keys give [-1, 1]; pointer-driven axes (mouse look) may go beyond. A value that
    // is not finite reads as 0.
    void setAxis(std::string_view name, float value);
    void setKey(Key key, bool held);
    // The pointer (mouse or first touch) in render-target pixels, origin at the top left.
    void setPointer(Vec2 position, bool held);
    // Adds to the pointer's motion of this frame, in pixels.
    void addPointerDelta(Vec2 delta);
    // Adds to this frame's turn of the view by a captured mouse. Unlike a look axis (a rate,
    // which readers multiply by the frame time) this is an amount: the same mouse movement turns
    // the view equally far at any frame rate. Units of "axis x seconds", so a reader turns by
    // lookDelta x sensitivity where it turns by axis x deltaTime x sensitivity for a stick.
    // Positive x turns right, positive y up.
    void addLookDelta(Vec2 delta);
    // Releases everything, e.g. when the window loses focus.
    void releaseAll();

    // Turns held states into this frame's edges. Called by the engine, once per frame.
    void beginFrame();

    // --- Reading (components) ---
    bool buttonDown(std::string_view name) const;  // went down this frame
    bool button(std::string_view name) const;      // held
    bool buttonUp(std::string_view name) const;    // went up this frame
    float axis(std::string_view name) const;       // 0 when never set
    bool keyDown(Key key) const;
    bool key(Key key) const;
    bool keyUp(Key key) const;
    Vec2 pointer() const { return pointer_.position; }
    bool pointerHeld() const { return pointer_.held; }
    bool pointerDown() const { return pointer_.held && !pointer_.was; }
    bool pointerUp() const { return !pointer_.held && pointer_.was; }
    Vec2 pointerDelta() const { return pointerDeltaThisFrame_; }
    Vec2 lookDelta() const { return lookDeltaThisFrame_; }

private:
    struct State {
        bool held = false;  // as fed
        bool now = false;   // held this frame (frozen at beginFrame)
        bool was = false;   // held last frame
    };
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    const State* find(std::string_view name) const;

    std::unordered_map<std::string, State, StringHash, std::equal_to<>> buttons_;
    std::unordered_map<std::string, float, StringHash, std::equal_to<>> axes_;
    State keys_[static_cast<int>(Key::Count)];
    struct {
        Vec2 position;
        bool held = false;
    } pointerFeed_;
    struct {
        Vec2 position;
        bool held = false, was = false;
    } pointer_;
    Vec2 pointerDeltaPending_, pointerDeltaThisFrame_;
    Vec2 lookDeltaPending_, lookDeltaThisFrame_;
};

}  // namespace engine
