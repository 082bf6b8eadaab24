// Turns SDL events into engine::Input: keys, mouse, touch, game controllers and the on-screen
// controls, combined through the InputMapping.
//
// Events only update what each device holds; apply() then writes one combined picture per
// frame, so a name held on any device reads as held, and axes from several devices add up
// (Input clamps them to [-1, 1]).
#pragma once

#include <SDL.h>

#include <bitset>
#include <map>
#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/render_list.h"
#include "input_mapping.h"
#include "onscreen_controls.h"

namespace engine {

// Where the target image sits in the window, for mapping pointer positions.
struct PointerSpace {
    Rect letterbox;   // in window coordinates (SDL's mouse units)
    Vec2 windowSize;  // the same units; touch positions come normalised to it
};

// The hardware key for a scancode, or Key::Count for keys the game does not read directly.
Key keyForScancode(SDL_Scancode scancode);

class SdlInputFeeder {
public:
    explicit SdlInputFeeder(InputMapping mapping);

    // Updates device state from one event. `controls` may be null.
    void handle(const SDL_Event& event, const PointerSpace& space, OnScreenControls* controls);
    // Writes this frame's state into `input` and starts collecting the next frame's motion.
    void apply(Input& input, const OnScreenControls* controls);
    // Forgets everything held, e.g. when the window loses focus.
    void releaseAll(OnScreenControls* controls);

    // Whether mouse motion turns the view (the pointer is captured). Off, motion only moves
    // the pointer.
    void setMouseLook(bool on) { mouseLook_ = on; }

    const InputMapping& mapping() const { return mapping_; }
    // Replaces the table (the player rebound a key or changed the look settings); what the
    // devices hold stays, so a key held across the change keeps reading as held.
    void setMapping(InputMapping mapping);
    // The physical key that went down last before the latest apply(), or SDL_SCANCODE_UNKNOWN;
    // key repeats do not count. For choosing a key to bind.
    SDL_Scancode keyPressed() const { return keyPressed_; }
    // The help overlay is shown while H is held, and toggled on and off with F1.
    bool helpVisible() const { return keys_[SDL_SCANCODE_H] || helpToggled_; }

private:
    static constexpr OnScreenControls::PointerId kMousePointer = -1;
    struct Pad {
        std::bitset<SDL_CONTROLLER_BUTTON_MAX> buttons, pressed;
        float axes[SDL_CONTROLLER_AXIS_MAX] = {};
    };
    bool padButtonHeld(SDL_GameControllerButton button) const;
    float padAxis(SDL_GameControllerAxis axis) const;
    void pointerDown(OnScreenControls::PointerId id, Vec2 position, OnScreenControls* controls);
    void pointerUp(OnScreenControls::PointerId id, OnScreenControls* controls);

    InputMapping mapping_;
    std::vector<std::string> buttonNames_, axisNames_;
    std::bitset<SDL_NUM_SCANCODES> keys_;
    // Keys and buttons that went down since the last apply(): one pressed and released between
    // two frames still reads as held for one frame, so the game sees the press.
    std::bitset<SDL_NUM_SCANCODES> keysPressed_;
    uint32_t mouseButtons_ = 0;  // SDL_BUTTON masks, only for clicks not taken by a control
    uint32_t mouseButtonsPressed_ = 0;
    bool mouseLook_ = false;
    std::map<SDL_JoystickID, Pad> pads_;
    Vec2 motion_;  // target pixels since the last apply()
    Vec2 pointer_;
    bool pointerHeld_ = false;
    // Which pointer is the game's pointer: the mouse, a finger's id, or none while a control
    // holds it.
    bool pointerIsFinger_ = false;
    SDL_FingerID primaryFinger_ = 0;
    std::vector<OnScreenControls::PointerId> captured_;
    bool helpToggled_ = false;
    SDL_Scancode keyPressedPending_ = SDL_SCANCODE_UNKNOWN, keyPressed_ = SDL_SCANCODE_UNKNOWN;
};

}  // namespace engine
