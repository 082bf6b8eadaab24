#include "autoplay/pilot.h"

namespace autoplay {

void Pilot::beforeFrame() {
    for (const std::string& button : pressed_) input_.setButton(button, false);
    pressed_.clear();
    input_.setAxis("MX", 0);
    input_.setAxis("MY", 0);
    input_.setAxis("Horizontal", 0);
    input_.setAxis("Vertical", 0);
    if (tapDown_) {
        // The press was seen last frame; letting go over the same place completes the click.
        input_.setPointer(tapAt_, false);
        tapDown_ = false;
    }
}

void Pilot::press(std::string_view button) {
    input_.setButton(button, true);
    pressed_.emplace(button);
}

void Pilot::hold(std::string_view button) {
    input_.setButton(button, true);
    // A button pressed for one frame and then held stays down.
    if (auto it = pressed_.find(button); it != pressed_.end()) pressed_.erase(it);
}

void Pilot::release(std::string_view button) { input_.setButton(button, false); }

void Pilot::look(float mx, float my) {
    input_.setAxis("MX", mx);
    input_.setAxis("MY", my);
}

void Pilot::walk(float horizontal, float vertical) {
    input_.setAxis("Horizontal", horizontal);
    input_.setAxis("Vertical", vertical);
}

void Pilot::tap(engine::Vec2 pixel) {
    input_.setPointer(pixel, true);
    tapAt_ = pixel;
    tapDown_ = true;
}

void Pilot::releaseAll() {
    input_.releaseAll();
    pressed_.clear();
    tapDown_ = false;
}

}  // namespace autoplay
