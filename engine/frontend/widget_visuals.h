// The look of the UI controls: turns a widget (button, slider, toggle, drop-down) and its state
// bits into plain rectangles and text in the front end's one style. The widget logic, deciding
// the state, lives in the engine core.
#pragma once

#include "engine/render_list.h"

namespace engine {

// Appends the rectangles and texts that draw `widget` (whose strings live in `source`) to `out`,
// on the widget's canvas, in back-to-front order.
void expandWidget(const UiWidget& widget, const RenderList& source, RenderList& out);

// Colour helpers shared by the front end's own drawings (on-screen controls, help overlay).
Color lighter(Color c, float amount);  // towards white by `amount` in [0, 1]
Color darker(Color c, float amount);   // towards black

}  // namespace engine
