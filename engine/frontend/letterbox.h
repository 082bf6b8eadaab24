// Fitting the fixed 800 x 500 layout space into a window of any shape, and a window onto a screen.
#pragma once

#include "engine/math.h"
#include "engine/render_list.h"

namespace engine {

// The largest rectangle of the target's aspect that fits centred in an outer area of
// outerWidth x outerHeight; bars fill the rest. Whole pixels, so the image is not smeared.
Rect letterbox(int outerWidth, int outerHeight, int targetWidth = kRenderWidth,
               int targetHeight = kRenderHeight);

// Where the 3D view of a camera of `aspect` (width / height) is drawn for a layout area of
// `layout`: the smallest rectangle of that aspect centred on the layout area that covers it,
// whole pixels. It may reach past the picture, which cuts it. An aspect that is not positive
// gives the layout area itself (Camera::aspect).
Rect viewArea(const Rect& layout, float aspect);

// Maps a point in the outer area (e.g. a mouse position in the window) to target pixels.
// Points on the bars map outside 0..target size.
Vec2 toTarget(const Rect& box, Vec2 outer, int targetWidth = kRenderWidth,
              int targetHeight = kRenderHeight);

// The window size to open for a request of `width` x `height` on a display whose usable area
// (without panels and docks) is `usableWidth` x `usableHeight`: the request itself when it fits
// with room for the window's title bar and frame, otherwise the largest size of the request's
// aspect that does. Screen units. A usable area that is not positive leaves the request as it is.
void fitWindowSize(int& width, int& height, int usableWidth, int usableHeight);

// Room left around a window for what the window manager adds (title bar, frame), screen units.
inline constexpr int kWindowFrameWidth = 16, kWindowFrameHeight = 48;

}  // namespace engine
