// A small scene that shows what the front end draws: every primitive shape, an outline, a
// transparent pane, a document with printed text, and screen UI in several scripts. Used by
// the smoke test, the benchmark and for trying the front end by hand.
#pragma once

#include "engine/render_list.h"

namespace engine {

// Fills `list` (after clearing it) for time `seconds`; the scene turns slowly and the money
// counter changes with time. `extraShapes` adds that many more boxes in a grid, for load.
void buildDemoScene(RenderList& list, float seconds, int extraShapes = 0);

}  // namespace engine
