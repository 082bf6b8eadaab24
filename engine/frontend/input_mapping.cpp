/*
 * Fills and queries the tables that tie physical controls to the game's named buttons and axes.
 * They are plain lists, not maps, so one key can press several names and one name can have several
 * keys. Lookups scan from the front, which makes the order of entries matter: it decides which key
 * is reported for a button and how names are listed.
 */
#include "input_mapping.h"

#include <algorithm>

namespace engine {

namespace {

void addOnce(std::vector<std::string>& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

}  // namespace

// The names are matched as exact strings elsewhere, so their spelling, "ignation" included, has to
// stay as it is.
InputMapping InputMapping::defaults() {
    InputMapping m;
    m.keyButtons = {
        {SDL_SCANCODE_E, "keye"},          {SDL_SCANCODE_E, "hand"},
        {SDL_SCANCODE_R, "stamp"},         {SDL_SCANCODE_G, "drop3"},
        {SDL_SCANCODE_Q, "supervision"},   {SDL_SCANCODE_F, "drag"},
        {SDL_SCANCODE_X, "quit"},          {SDL_SCANCODE_LCTRL, "shot"},
        {SDL_SCANCODE_RETURN, "home"},     {SDL_SCANCODE_ESCAPE, "esc"},
        {SDL_SCANCODE_C, "exitcar"},       {SDL_SCANCODE_I, "ignation"},
        {SDL_SCANCODE_SPACE, "handbrake"}, {SDL_SCANCODE_B, "brake"},
    };
    // The walking player jumps on the engine's own "Jump" button, which no on-screen control
    // offers; on a keyboard it shares Space with the car's handbrake.
    m.keyButtons.push_back({SDL_SCANCODE_SPACE, "Jump"});
    // Walking and driving read different axes from the same keys; only one of them is in use
    // at a time.
    struct Direction {
        // One row of the table below: two keys that do the same, the walking and the driving axis
        // they move, and the value they add to both.
        SDL_Scancode letter, arrow;
        const char *walk, *drive;
        float value;
    };
    const Direction directions[] = {
        {SDL_SCANCODE_W, SDL_SCANCODE_UP, "Vertical", "gas", 1},
        {SDL_SCANCODE_S, SDL_SCANCODE_DOWN, "Vertical", "gas", -1},
        {SDL_SCANCODE_D, SDL_SCANCODE_RIGHT, "Horizontal", "carHorizontal", 1},
        {SDL_SCANCODE_A, SDL_SCANCODE_LEFT, "Horizontal", "carHorizontal", -1},
    };
    // Each direction yields four entries, 16 in all. Holding W adds 1 to both "Vertical" and
    // "gas"; holding S as well brings both back to 0.
    for (const Direction& d : directions)
        for (SDL_Scancode key : {d.letter, d.arrow}) {
            m.keyAxes.push_back({key, d.walk, d.value});
            m.keyAxes.push_back({key, d.drive, d.value});
        }
    m.mouseButtons = {{SDL_BUTTON_LEFT, "shot"}};
    m.padButtons = {
        {SDL_CONTROLLER_BUTTON_A, "keye"},
        {SDL_CONTROLLER_BUTTON_A, "hand"},
        {SDL_CONTROLLER_BUTTON_X, "stamp"},
        {SDL_CONTROLLER_BUTTON_Y, "supervision"},
        {SDL_CONTROLLER_BUTTON_B, "brake"},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "drop3"},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "drag"},
        {SDL_CONTROLLER_BUTTON_BACK, "quit"},
        {SDL_CONTROLLER_BUTTON_START, "esc"},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, "handbrake"},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "shot"},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "ignation"},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "exitcar"},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "home"},
    };
    // SDL reports stick "up" as negative; the game's axes count up and forward as positive.
    m.padAxes = {
        {SDL_CONTROLLER_AXIS_LEFTX, "Horizontal", 1},
        {SDL_CONTROLLER_AXIS_LEFTY, "Vertical", -1},
        {SDL_CONTROLLER_AXIS_LEFTX, "carHorizontal", 1},
        {SDL_CONTROLLER_AXIS_RIGHTX, "MX", 1},
        {SDL_CONTROLLER_AXIS_RIGHTY, "MY", -1},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, "gas", 1},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, "gas", -1},
    };
    return m;
}

// Drops every key of the button before adding the new one, which also works for a button that had
// none. The new entry goes to the end, so the button can move in buttonNames().
void InputMapping::rebindKey(const std::string& button, SDL_Scancode key) {
    std::erase_if(keyButtons, [&](const KeyToButton& b) { return b.button == button; });
    keyButtons.push_back({key, button});
}

// Looks at keyboard buttons only: a button bound just to mouse or pad, or the name of an axis,
// gives SDL_SCANCODE_UNKNOWN.
SDL_Scancode InputMapping::keyFor(const std::string& button) const {
    for (const KeyToButton& b : keyButtons)
        if (b.button == button) return b.key;
    return SDL_SCANCODE_UNKNOWN;
}

// Keyboard names come first, then those that only the mouse or the pad adds. By default "shot" is
// in all three tables and is listed once.
std::vector<std::string> InputMapping::buttonNames() const {
    std::vector<std::string> names;
    for (const auto& b : keyButtons) addOnce(names, b.button);
    for (const auto& b : mouseButtons) addOnce(names, b.button);
    for (const auto& b : padButtons) addOnce(names, b.button);
    return names;
}

// The defaults give Vertical, gas, Horizontal, carHorizontal from the keys, then MX and MY from
// the pad.
std::vector<std::string> InputMapping::axisNames() const {
    std::vector<std::string> names;
    for (const auto& a : keyAxes) addOnce(names, a.axis);
    for (const auto& a : padAxes) addOnce(names, a.axis);
    return names;
}

}  // namespace engine
