// The controls panel (hold H or press F1): what the player can do in the current scene, in the
// player's words, each with the keys, mouse buttons and controller controls the mapping gives it.
#pragma once

#include <string>
#include <vector>

#include "engine/render_list.h"
#include "input_mapping.h"

namespace engine {

// One thing the player can do now: `control` is a named button or axis of the mapping (the
// game reads it in this scene), `words` what it does ("take / use"). An empty `control` is
// the mouse's look, shown as "Mouse".
struct HelpEntry {
    std::string control;
    std::string words;
};

// The overlay's lines, e.g. "E, Pad A: take / use" or "W, S, Up, Down: walk", in the entries'
// order, then the keys the front end itself answers (F10, F11, Left Alt when `mouseLook`,
// H / F1). A control the mapping does not bind at all is left out: no key could do it.
std::vector<std::string> helpLines(const InputMapping& mapping, const std::vector<HelpEntry>& help,
                                   bool mouseLook);

// Appends the overlay (a dark panel with the lines in two columns) to the screen UI of `out`.
void drawHelpOverlay(const std::vector<std::string>& lines, RenderList& out);

// A one-line warning on a red plate along the bottom of the layout space.
void drawNotice(const std::string& text, RenderList& out);

}  // namespace engine
