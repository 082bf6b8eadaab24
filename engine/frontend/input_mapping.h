// Which keys, mouse buttons and game-controller controls press the game's named buttons and
// move its named axes. The table is data: the front end reads it, the help overlay lists it.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace engine {

struct KeyToButton {
    SDL_Scancode key;
    std::string button;
};

// While `key` is held, `value` is added to the axis (opposite keys cancel out).
struct KeyToAxis {
    SDL_Scancode key;
    std::string axis;
    float value;
};

struct MouseToButton {
    uint8_t mouseButton;  // SDL_BUTTON_LEFT ...
    std::string button;
};

struct PadToButton {
    SDL_GameControllerButton padButton;
    std::string button;
};

// The stick or trigger's position in [-1, 1] (triggers 0..1), outside the dead zone, times `scale`.
struct PadToAxis {
    SDL_GameControllerAxis padAxis;
    std::string axis;
    float scale;
};

struct InputMapping {
    std::vector<KeyToButton> keyButtons;
    std::vector<KeyToAxis> keyAxes;
    std::vector<MouseToButton> mouseButtons;
    std::vector<PadToButton> padButtons;
    std::vector<PadToAxis> padAxes;

    // Mouse motion turns the view through Input::lookDelta, by `mouseLook` per target pixel,
    // whatever the frame rate: a pixel turns the walking player's view as far as the look
    // stick held at 2.5 for a sixtieth of a second would (about a sixth of a degree). Moving
    // the mouse up is positive. Only while the pointer is captured, never while it is free.
    float mouseLook = 2.5f / 60;
    // The look axes the game reads (sticks and keys move them; the mouse does not, see above).
    std::string lookXAxis = "MX", lookYAxis = "MY";
    // Negates the vertical look from every source (mouse, keys and sticks), for players who
    // look down by moving the mouse up.
    bool invertLookY = false;
    float stickDeadZone = 0.2f;

    // Keys are all-or-nothing, and the walking player runs above 0.7 of the joystick, so keys
    // move the walking axes only to `walkFraction` unless `runKey` is held.
    SDL_Scancode runKey = SDL_SCANCODE_LSHIFT;
    float walkFraction = 0.7f;
    std::vector<std::string> walkAxes = {"Horizontal", "Vertical"};

    // E for "keye" and "hand", WASD and the arrows for "Horizontal"/"Vertical" (and for the
    // car's "gas"/"carHorizontal"), mouse motion for "MX"/"MY", and a key for every other named
    // button of the game.
    static InputMapping defaults();

    // Makes `key` the only key that presses `button`; the button's mouse and pad bindings stay,
    // and so do other buttons on the same key.
    void rebindKey(const std::string& button, SDL_Scancode key);
    // The first key that presses `button`, or SDL_SCANCODE_UNKNOWN.
    SDL_Scancode keyFor(const std::string& button) const;

    // Every button and axis name the table mentions, each once, in first-mention order.
    std::vector<std::string> buttonNames() const;
    std::vector<std::string> axisNames() const;
};

}  // namespace engine
