// Fitting the fixed-size render target into a window of any shape.
#pragma once

#include "engine/math.h"
#include "engine/render_list.h"

namespace engine {

// The largest rectangle of the target's aspect that fits centred in an outer area of
// outerWidth x outerHeight; bars fill the rest. Whole pixels, so the image is not smeared.
Rect letterbox(int outerWidth, int outerHeight, int targetWidth = kRenderWidth,
               int targetHeight = kRenderHeight);

// Maps a point in the outer area (e.g. a mouse position in the window) to target pixels.
// Points on the bars map outside 0..target size.
Vec2 toTarget(const Rect& box, Vec2 outer, int targetWidth = kRenderWidth,
              int targetHeight = kRenderHeight);

}  // namespace engine
