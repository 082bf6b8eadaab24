// The autoplayer's hands: everything it does to the game goes through the engine's input, the
// same named buttons, axes and pointer the front end feeds from a person's keys, mouse and
// touches. The pilot never touches a component.
//
// Call beforeFrame() once before every Engine::step: it lets go of the buttons pressed for one
// frame and clears the look and walk axes, so that whatever the player does next is set anew.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "engine/input.h"
#include "engine/math.h"

namespace autoplay {

class Pilot {
public:
    explicit Pilot(engine::Input& input) : input_(input) {}

    void beforeFrame();

    // The button is down for exactly one frame (the next one), then let go.
    void press(std::string_view button);
    // The button stays down until release().
    void hold(std::string_view button);
    void release(std::string_view button);
    // Look axes "MX" and "MY" for the next frame only (a mouse moved during that frame).
    void look(float mx, float my);
    // Walking axes "Horizontal" and "Vertical" for the next frame only, each in [-1, 1].
    void walk(float horizontal, float vertical);
    // A tap at `pixel` (render-target pixels): the pointer goes down in the next frame and
    // up in the one after, which the UI takes as a click.
    void tap(engine::Vec2 pixel);

    // Lets go of everything (between games).
    void releaseAll();

private:
    engine::Input& input_;
    std::set<std::string, std::less<>> pressed_;  // let go in the frame after the press
    bool tapDown_ = false;
    engine::Vec2 tapAt_;
};

}  // namespace autoplay
