// The on-screen joystick and named buttons, for touch screens and for playing with the mouse.
//
// Pointers (the mouse or touching fingers, each with its own id) that go down on a control are
// captured by it until they go up: a button stays held, the joystick follows the pointer. The
// controls then report their names' states like any other input source, and draw themselves
// into a RenderList. Positions are in render-target pixels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render_list.h"

namespace engine {

struct OnScreenButton {
    std::string name;   // the game's button name, e.g. "hand"
    std::string label;  // what is printed on it
    Vec2 center;
    float radius = 32;
    bool visible = true;
};

struct OnScreenJoystick {
    std::string horizontalAxis = "Horizontal", verticalAxis = "Vertical";
    Vec2 center{105, 395};
    float radius = 70;
    bool visible = true;
};

class OnScreenControls {
public:
    using PointerId = int64_t;

    // A joystick at the bottom left and the desk and walking buttons at the bottom right;
    // disabled until `enabled` is set (the front end does so at the first touch).
    OnScreenControls();

    bool enabled = false;
    OnScreenJoystick joystick;
    std::vector<OnScreenButton> buttons;

    // Returns true when a control takes the pointer (it is then not a click in the game).
    bool pointerDown(PointerId id, Vec2 position);
    void pointerMove(PointerId id, Vec2 position);
    void pointerUp(PointerId id);
    void releaseAll() { captures_.clear(); }

    bool held(std::string_view buttonName) const;
    // The joystick's deflection for one of its axis names, in [-1, 1], up positive.
    float axis(std::string_view axisName) const;
    Vec2 stick() const;

    void draw(RenderList& out) const;

private:
    static constexpr int kJoystick = -1;
    struct Capture {
        PointerId id;
        int control;  // kJoystick or an index into buttons
        Vec2 position;
    };
    const Capture* joystickCapture() const;

    std::vector<Capture> captures_;
};

}  // namespace engine
