/*
 * Stores window size, render size and fullscreen state and passes each request on to the display
 * callbacks that are set; a size that is not positive is refused before anything changes.
 */
#include "engine/screen.h"

namespace engine {

Screen::Screen(Engine&) {}

void Screen::setFullscreen(bool fullscreen) {
    fullscreen_ = fullscreen;
    if (display_.setFullscreen) display_.setFullscreen(fullscreen);
}

bool Screen::setResolution(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    width_ = width;
    height_ = height;
    if (display_.setResolution) display_.setResolution(width, height);
    return true;
}

bool Screen::setRenderResolution(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    renderWidth_ = width;
    renderHeight_ = height;
    if (display_.setRenderResolution) display_.setRenderResolution(width, height);
    return true;
}

// Records state without calling display_, so a report cannot set off another request. An unusable
// size keeps the previous one.
void Screen::report(bool fullscreen, int width, int height) {
    fullscreen_ = fullscreen;
    if (width > 0 && height > 0) {
        width_ = width;
        height_ = height;
    }
}

}  // namespace engine
