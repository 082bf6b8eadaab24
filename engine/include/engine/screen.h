// The screen the game is shown on: the window's size and whether it fills the display.
//
// The game asks for changes here (the options panel's resolution list and full-screen toggle,
// the game scene's fixed render resolution of the 3D view);
// a front end that owns a real window installs a Display that carries them out, and reports back
// what the window really is after the user resized it or switched it with a key. Headless there
// is no Display: a request is only recorded, so a test can read what the game asked for.
//
// The size is that of the window, in the window system's screen units. The game lays its
// interface out in the 800 x 500 space of render_list.h whatever the size; a front end draws
// it at the window's own resolution.
//
// Reach it as engine.service<Screen>(); it lives as long as the engine.
#pragma once

#include <functional>
#include <utility>

namespace engine {

class Engine;

class Screen {
public:
    // The window a front end opens when nothing else was asked for.
    static constexpr int kDefaultWidth = 1280;
    static constexpr int kDefaultHeight = 800;

    explicit Screen(Engine& engine);

    // --- Requests (the game) ---
    // Switches between a window and the whole display; the size asked for is kept for when
    // full screen ends.
    void setFullscreen(bool fullscreen);
    // Asks for a window of `width` x `height` screen units, keeping the full-screen state.
    // A size that is not positive is refused: the call changes nothing and returns false.
    bool setResolution(int width, int height);
    // Asks for the 3D view to be drawn at `width` x `height` pixels whatever the window's size
    // (a fixed, low resolution that costs the same on any screen), filtered to fill its place;
    // the interface is still drawn at the window's resolution. Lasts until asked again. A size
    // that is not positive is refused: the call changes nothing and returns false.
    bool setRenderResolution(int width, int height);

    // What the screen is: the last request, or what the front end last reported.
    bool fullscreen() const { return fullscreen_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The render resolution asked for; 0 x 0 while none was: the 3D view at the window's own.
    int renderWidth() const { return renderWidth_; }
    int renderHeight() const { return renderHeight_; }

    // --- The front end's side ---
    // What a real window does with each request, called after this Screen shows the new
    // state. Either function may be empty. The front end installs an empty Display again
    // before its window goes away.
    struct Display {
        std::function<void(bool fullscreen)> setFullscreen;
        std::function<void(int width, int height)> setResolution;
        std::function<void(int width, int height)> setRenderResolution;
    };
    void setDisplay(Display display) { display_ = std::move(display); }
    // What the window really is now (after a resize by the user, a key, or a request the window
    // system adjusted). Calls nothing back.
    void report(bool fullscreen, int width, int height);

private:
    bool fullscreen_ = false;
    int width_ = kDefaultWidth, height_ = kDefaultHeight;
    int renderWidth_ = 0, renderHeight_ = 0;
    Display display_;
};

}  // namespace engine
