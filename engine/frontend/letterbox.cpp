/*
 * Geometry for fitting rectangles of a fixed aspect: inside a window with bars, over a layout area
 * without gaps, and onto a screen. The rectangle that letterbox() returns is the one toTarget()
 * needs to map window points back to layout pixels.
 */
#include "letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {

// For a 1920 x 1080 window and an 800 x 500 target, 960000 > 864000, so the height is kept, the
// width becomes 1728 and the bars are 96 wide.
Rect letterbox(int outerWidth, int outerHeight, int targetWidth, int targetHeight) {
    if (outerWidth <= 0 || outerHeight <= 0) return {0, 0, 0, 0};
    // Compare aspects by cross-multiplying, exact in integers.
    long wide = static_cast<long>(outerWidth) * targetHeight;
    long tall = static_cast<long>(outerHeight) * targetWidth;
    float width, height;
    if (wide > tall) {  // window wider than the target: bars left and right
        height = static_cast<float>(outerHeight);
        width = std::round(height * targetWidth / targetHeight);
    } else {
        width = static_cast<float>(outerWidth);
        height = std::round(width * targetHeight / targetWidth);
    }
    return {std::floor((outerWidth - width) * 0.5f), std::floor((outerHeight - height) * 0.5f),
            width, height};
}

Rect viewArea(const Rect& layout, float aspect) {
    // Written as a negation so that a NaN aspect is caught too.
    if (!(aspect > 0) || layout.width <= 0 || layout.height <= 0) return layout;
    float width = layout.width, height = layout.height;
    // An aspect of 2 over 800 x 500 gives 1000 x 500, starting 100 left of the layout area.
    if (aspect * layout.height >= layout.width)
        width = std::round(layout.height * aspect);  // wider: it reaches out left and right
    else
        height = std::round(layout.width / aspect);  // taller: above and below
    return {layout.x - std::floor((width - layout.width) * 0.5f),
            layout.y - std::floor((height - layout.height) * 0.5f), width, height};
}

Vec2 toTarget(const Rect& box, Vec2 outer, int targetWidth, int targetHeight) {
    // An empty box, as letterbox() gives for a window without area, would divide by zero.
    if (box.width <= 0 || box.height <= 0) return {};
    return {(outer.x - box.x) * targetWidth / box.width,
            (outer.y - box.y) * targetHeight / box.height};
}

void fitWindowSize(int& width, int& height, int usableWidth, int usableHeight) {
    if (width <= 0 || height <= 0 || usableWidth <= 0 || usableHeight <= 0) return;
    const int roomWidth = std::max(usableWidth - kWindowFrameWidth, 1);
    const int roomHeight = std::max(usableHeight - kWindowFrameHeight, 1);
    if (width <= roomWidth && height <= roomHeight) return;
    // The smaller ratio satisfies both sides. A 1600 x 1000 request on a usable 1366 x 768 has
    // room for 1350 x 720, so the scale is 0.72 and the window 1152 x 720.
    const double scale =
        std::min(static_cast<double>(roomWidth) / width, static_cast<double>(roomHeight) / height);
    // Rounding down keeps the size within the room; the minimum of 1 keeps a very thin window from
    // vanishing.
    width = std::max(1, static_cast<int>(std::floor(width * scale)));
    height = std::max(1, static_cast<int>(std::floor(height * scale)));
}

}  // namespace engine
