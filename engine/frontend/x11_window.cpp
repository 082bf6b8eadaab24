/*
 * Talks to the X server directly about a window SDL created. Both public functions first get the
 * display and window id through x11Handles; on any other video driver one answers false and the
 * other does nothing.
 */
#include "x11_window.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace engine {

namespace {

bool x11Handles(SDL_Window* window, Display*& display, Window& x11Window) {
    SDL_SysWMinfo info;
    // SDL reads this version to know the struct's layout, so it must be set before the query.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    x11Window = info.info.x11.window;
    return display != nullptr;
}

}  // namespace

bool withoutWindowManager(SDL_Window* window) {
    Display* display = nullptr;
    Window x11Window = 0;
    if (!x11Handles(window, display, x11Window)) return false;
    // A running window manager (any EWMH one) names its check window on the root window.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    // With only-if-exists True, None means no client has interned the name on this server, so no
    // manager has set the property.
    if (check == None) return true;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &items, &left, &data);
    const bool found = status == Success && type == XA_WINDOW && items == 1;
    if (data) XFree(data);
    return !found;
}

void placeX11Window(SDL_Window* window, const SDL_Rect& bounds) {
    Display* display = nullptr;
    Window x11Window = 0;
    if (!x11Handles(window, display, x11Window) || bounds.w <= 0 || bounds.h <= 0) return;
    XMoveResizeWindow(display, x11Window, bounds.x, bounds.y, static_cast<unsigned>(bounds.w),
                      static_cast<unsigned>(bounds.h));
    XRaiseWindow(display, x11Window);
    // Xlib buffers requests; without the flush, the move and raise could wait for a later call.
    XFlush(display);
}

}  // namespace engine
