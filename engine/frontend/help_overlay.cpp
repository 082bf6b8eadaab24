/*
 * Turns the input mapping and a scene's list of actions into lines of text, and draws such lines,
 * or a single warning, into the render list. For each entry the mapping is searched for the
 * controls bound to its name, SDL's names become readable words, and repeats are dropped. Building
 * the text and drawing it meet only in a vector of strings, so the drawing code does not depend on
 * the mapping.
 */
#include "help_overlay.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

namespace engine {

namespace {

// SDL numbers buttons beyond the three named here as well, so side buttons are shown by number.
std::string mouseButtonName(uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return "Left click";
        case SDL_BUTTON_RIGHT:
            return "Right click";
        case SDL_BUTTON_MIDDLE:
            return "Middle click";
        default:
            return "Mouse button " + std::to_string(button);
    }
}

// Keeps the first position of a repeated name, so the order of the mapping's tables is the order
// on screen.
void addOnce(std::vector<std::string>& names, std::string name) {
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(std::move(name));
}

// SDL names controller controls in lower case ("a", "leftshoulder", "lefty"); the overlay says
// "Pad A", "Pad Left shoulder", "Left stick".
std::string padName(const char* sdlName) {
    // SDL returns null for a button or axis it does not know, and a std::string must not be built
    // from null; such a control reads "Pad ?".
    std::string name = sdlName ? sdlName : "?";
    // Both axes of a stick share the same words, so an action bound to each of them lists the
    // stick once after addOnce.
    static constexpr std::pair<std::string_view, std::string_view> kWords[] = {
        {"leftx", "Left stick"},
        {"lefty", "Left stick"},
        {"rightx", "Right stick"},
        {"righty", "Right stick"},
        {"triggerleft", "Left trigger"},
        {"triggerright", "Right trigger"},
        {"leftshoulder", "Pad Left shoulder"},
        {"rightshoulder", "Pad Right shoulder"},
        {"leftstick", "Left stick press"},
        {"rightstick", "Right stick press"},
        {"dpup", "D-pad up"},
        {"dpdown", "D-pad down"},
        {"dpleft", "D-pad left"},
        {"dpright", "D-pad right"}};
    for (const auto& [sdl, words] : kWords)
        if (name == sdl) return std::string(words);
    // Names outside the table only get a capital: "a" becomes "Pad A" and "start" becomes "Pad
    // Start". The cast to unsigned char is needed because std::toupper is undefined for negative
    // values.
    if (!name.empty())
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return "Pad " + name;
}

// Every control of the mapping that presses the button or moves the axis `name`.
std::vector<std::string> controlsFor(const InputMapping& m, const std::string& name) {
    // Controller names are gathered apart so that they follow the keyboard and mouse names. With
    // the default mapping, "shot" gives Left Ctrl, Left click, Right stick press.
    std::vector<std::string> keys, pad;
    for (const auto& b : m.keyButtons)
        if (b.button == name) addOnce(keys, SDL_GetScancodeName(b.key));
    for (const auto& a : m.keyAxes)
        if (a.axis == name) addOnce(keys, SDL_GetScancodeName(a.key));
    for (const auto& b : m.mouseButtons)
        if (b.button == name) addOnce(keys, mouseButtonName(b.mouseButton));
    for (const auto& b : m.padButtons)
        if (b.button == name)
            addOnce(pad, padName(SDL_GameControllerGetStringForButton(b.padButton)));
    for (const auto& a : m.padAxes)
        if (a.axis == name) addOnce(pad, padName(SDL_GameControllerGetStringForAxis(a.padAxis)));
    keys.insert(keys.end(), pad.begin(), pad.end());
    return keys;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    // The separator goes before each part but the first, which is recognised by out still being
    // empty.
    for (const std::string& part : parts) out += (out.empty() ? "" : ", ") + part;
    return out;
}

}  // namespace

// With the default mapping an entry for "Vertical" starts "W, Up, S, Down, Left stick: ", because
// each direction adds its letter and then its arrow.
std::vector<std::string> helpLines(const InputMapping& mapping, const std::vector<HelpEntry>& help,
                                   bool mouseLook) {
    std::vector<std::string> lines;
    for (const HelpEntry& entry : help) {
        if (entry.control.empty()) {
            lines.push_back("Mouse: " + entry.words);
            continue;
        }
        std::vector<std::string> controls = controlsFor(mapping, entry.control);
        if (!controls.empty()) lines.push_back(joined(controls) + ": " + entry.words);
    }
    // These keys are not in the mapping, so their lines are fixed text and must be changed by hand
    // if the front end's keys change.
    lines.push_back("F10: screenshot");
    lines.push_back("F11: full screen / window");
    if (mouseLook) lines.push_back("Left Alt: free the pointer / look around again");
    lines.push_back("H (hold), F1: this help");
    return lines;
}

// Works in the 800 x 500 layout space, where the panel is 740 x 460 at 30, 20.
void drawHelpOverlay(const std::vector<std::string>& lines, RenderList& out) {
    const Rect panel{30, 20, kRenderWidth - 60.0f, kRenderHeight - 40.0f};
    out.addRect(UiRect{kScreen, panel, rgba8(10, 12, 16, 215), 0, {}, 10});
    UiText title;
    title.box = {panel.x, panel.y + 8, panel.width, 26};
    title.fontSize = 20;
    title.hAlign = HAlign::Center;
    title.wrap = false;
    title.richText = false;
    out.addText(title, "Controls");

    const float lineHeight = 17, top = panel.y + 42;
    // The 50 units taken off cover the 42 above the first line and 8 below the last. That leaves
    // 410 / 17, so 24 whole rows per column and 48 lines in all.
    const int perColumn = static_cast<int>((panel.height - 50) / lineHeight);
    const float columnWidth = (panel.width - 30) / 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int column = static_cast<int>(i) / perColumn, row = static_cast<int>(i) % perColumn;
        if (column > 1) break;  // more lines than fit in two columns
        UiText line;
        line.box = {panel.x + 15 + column * columnWidth, top + row * lineHeight, columnWidth - 10,
                    lineHeight};
        line.fontSize = 13;
        line.color = rgba8(225, 228, 230);
        line.wrap = false;
        line.richText = false;
        out.addText(line, lines[i]);
    }
}

// The plate spans y 466 to 492, which leaves 8 units below it. The text stays on one line, so a
// notice has to be short enough for a box 740 wide.
void drawNotice(const std::string& text, RenderList& out) {
    const Rect plate{20, kRenderHeight - 34.0f, kRenderWidth - 40.0f, 26};
    out.addRect(UiRect{kScreen, plate, rgba8(150, 24, 20, 230), 0, {}, 6});
    UiText line;
    line.box = {plate.x + 10, plate.y + 4, plate.width - 20, plate.height - 8};
    line.fontSize = 13;
    line.color = rgba8(255, 246, 240);
    line.hAlign = HAlign::Center;
    line.wrap = false;
    line.richText = false;
    out.addText(line, text);
}

}  // namespace engine
