// What SDL leaves undone on an X11 display without a window manager.
#pragma once

#include <SDL.h>

namespace engine {

// Whether `window` is on an X11 display that no window manager runs on (a bare X server, a
// kiosk, a test's Xvfb). There nobody acts on a full-screen request.
bool withoutWindowManager(SDL_Window* window);

// Moves and sizes the window's X11 window to `bounds` directly (screen units), and raises it.
// Only for withoutWindowManager() displays; SDL learns the new geometry from the server.
void placeX11Window(SDL_Window* window, const SDL_Rect& bounds);

}  // namespace engine
