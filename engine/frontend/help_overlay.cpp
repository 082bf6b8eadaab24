#include "help_overlay.h"

#include <algorithm>

namespace engine {

namespace {

// Groups entries by their control's display name, keeping the first-seen order, so that one
// key doing two things reads as one line.
struct Grouped {
    std::vector<std::pair<std::string, std::vector<std::string>>> lines;
    void add(const std::string& control, const std::string& action) {
        auto it = std::find_if(lines.begin(), lines.end(),
                               [&](const auto& l) { return l.first == control; });
        if (it == lines.end()) it = lines.insert(lines.end(), {control, {}});
        if (std::find(it->second.begin(), it->second.end(), action) == it->second.end())
            it->second.push_back(action);
    }
    void appendTo(std::vector<std::string>& out, const std::string& prefix) const {
        for (const auto& [control, actions] : lines) {
            std::string line = prefix + control + ":";
            for (std::size_t i = 0; i < actions.size(); ++i) line += (i ? ", " : " ") + actions[i];
            out.push_back(line);
        }
    }
};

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

}  // namespace

std::vector<std::string> helpLines(const InputMapping& m) {
    Grouped keys;
    for (const auto& b : m.keyButtons) keys.add(SDL_GetScancodeName(b.key), b.button);
    for (const auto& a : m.keyAxes)
        keys.add(SDL_GetScancodeName(a.key), a.axis + (a.value >= 0 ? " +" : " -"));
    for (const auto& b : m.mouseButtons) keys.add(mouseButtonName(b.mouseButton), b.button);
    if (!m.mouseXAxis.empty()) keys.add("Mouse motion", m.mouseXAxis + ", " + m.mouseYAxis);
    Grouped pad;
    for (const auto& b : m.padButtons)
        pad.add(SDL_GameControllerGetStringForButton(b.padButton), b.button);
    for (const auto& a : m.padAxes) pad.add(SDL_GameControllerGetStringForAxis(a.padAxis), a.axis);
    std::vector<std::string> lines;
    keys.appendTo(lines, "");
    pad.appendTo(lines, "Pad ");
    lines.push_back("F10: screenshot");
    lines.push_back("Left Shift: run (keys walk, a stick pushed far runs)");
    lines.push_back("F11: full screen");
    lines.push_back("Left Alt: free the pointer / look around again");
    lines.push_back("H (hold), F1: this help");
    return lines;
}

void drawHelpOverlay(const InputMapping& mapping, RenderList& out) {
    const std::vector<std::string> lines = helpLines(mapping);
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
    const int perColumn = static_cast<int>((panel.height - 50) / lineHeight);
    const float columnWidth = (panel.width - 30) / 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int column = static_cast<int>(i) / perColumn, row = static_cast<int>(i) % perColumn;
        if (column > 1) break;  // more lines than fit; the mapping is the place to read them all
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

}  // namespace engine
