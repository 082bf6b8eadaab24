// A panel listing which key, mouse or controller control does what, built from the mapping.
#pragma once

#include <string>
#include <vector>

#include "engine/render_list.h"
#include "input_mapping.h"

namespace engine {

// The overlay's lines, e.g. "E: keye, hand" or "W, Up: Vertical +, gas +", keyboard and mouse
// first, then the controller.
std::vector<std::string> helpLines(const InputMapping& mapping);

// Appends the overlay (a dark panel with the lines in two columns) to the screen UI of `out`.
void drawHelpOverlay(const InputMapping& mapping, RenderList& out);

}  // namespace engine
