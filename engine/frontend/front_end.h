// The game in a real window: SDL2 window and events, OpenGL rendering of RenderLists at the
// window's own resolution (the 800 x 500 layout space fitted in, renderer.h), input fed into
// engine::Input, and screenshots of what the window shows.
//
// Typical loop:
//     FrontEnd frontEnd;
//     while (frontEnd.pollEvents(input)) { engine.step(input); frontEnd.render(list); }
//
// Everything runs on the thread that created the FrontEnd (SDL and GL require it).
#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/input.h"
#include "engine/png.h"
#include "engine/render_list.h"
#include "font.h"
#include "frame_overlay.h"
#include "help_overlay.h"
#include "input_mapping.h"
#include "onscreen_controls.h"
#include "renderer.h"
#include "sdl_input.h"

namespace engine {

struct FrontEndOptions {
    std::string title = "Checkpoint Stavroska";
    // The window's class (X11 WM_CLASS, Wayland app id), which desktops match against the
    // StartupWMClass of a .desktop file. Empty: SDL's default, the executable's name.
    std::string windowClass;
    // Window size, in screen units; shrunk (keeping its aspect) to fit the display's usable area.
    int width = 1280, height = 800;
    bool fullscreen = false;
    float renderScale = 1;  // the 3D view's pixels per window pixel (Renderer::setRenderScale)
    // The sun's shadows on or off (Renderer::setShadows); nothing: the renderer's default, on
    // with graphics hardware and off with a software renderer.
    std::optional<bool> shadows;
    bool hidden = false;  // no visible window (tests, benchmarks); rendering still works
    bool vsync = true;
    bool screenshotKey = true;  // F10 saves a screenshot into the pictures folder
    bool fullscreenKey = true;  // F11 switches between the window and full screen
    // Shows and hides the frame overlay (frameOverlay()); none unless the program names one.
    SDL_Scancode frameOverlayKey = SDL_SCANCODE_UNKNOWN;
    InputMapping mapping = InputMapping::defaults();
};

struct NoDisplay : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class FrontEnd {
public:
    // Opens the window and the GL 3.3 core context and loads the font. Throws NoDisplay when
    // there is no display to open a window on (SDL would otherwise fall back to a video driver
    // nobody sees), std::runtime_error saying what failed otherwise (no GL 3.3, no font).
    explicit FrontEnd(FrontEndOptions options = {});
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    // Handles all pending window events and writes this frame's input state into `input`.
    // While the window lacks focus, input is released and device events are ignored.
    // Returns false once the user asked to quit (window closed).
    bool pollEvents(Input& input);

    // Draws `list` into the target, adds the on-screen controls and the help overlay, shows
    // the result in the window and takes a pending F10 screenshot.
    void render(const RenderList& list);

    // Writes the last rendered picture, at the window's drawable size, as a PNG. Returns false
    // with `error` naming the file.
    bool screenshot(const std::filesystem::path& path, std::string& error);
    // The last rendered picture, RGBA, top row first, at the window's drawable size.
    RgbaImage captureTarget();
    // The last F10 screenshot written, if any.
    const std::optional<std::filesystem::path>& lastScreenshot() const { return lastScreenshot_; }

    // Full screen covers the whole display, also without a window manager; leaving it gives
    // the window back its size and place from before.
    void setFullscreen(bool fullscreen);
    // Sets the window's size (fitted to the usable area; kept for when full screen ends).
    void setResolution(int width, int height);
    void setRenderScale(float scale) { renderer_->setRenderScale(scale); }
    void setEdgeSmoothing(bool on) { renderer_->setEdgeSmoothing(on); }
    void setShadows(bool on) { renderer_->setShadows(on); }
    bool shadows() const { return renderer_->shadows(); }
    void setLightPerVertex(bool on) { renderer_->setLightPerVertex(on); }
    bool lightPerVertex() const { return renderer_->lightPerVertex(); }
    // The 3D view at a fixed size in pixels (Renderer::setWorldResolution).
    void setWorldResolution(int width, int height) { renderer_->setWorldResolution(width, height); }
    void setScaledWorld(bool on) { renderer_->setScaledWorld(on); }
    bool scaledWorld() const { return renderer_->scaledWorld(); }
    // Relative mouse mode: the cursor is hidden and held, and motion only moves the look axes.
    // Suspended while the window lacks focus, and while the player has freed the pointer with
    // Left Alt (to use on-screen panels while looking around is on); Alt again captures it.
    // Switching the mode on anew captures the pointer again.
    void setRelativeMouse(bool relative);

    bool focused() const { return focused_; }
    bool fullscreen() const { return fullscreen_; }
    // The window's size in screen units (when full screen, the display's).
    void windowSize(int& width, int& height) const;
    // The window's drawable size in pixels: the size of the pictures rendered and captured.
    void drawableSize(int& width, int& height) const;

    // A texture for MeshDraw::texture and UiRect::texture; RGBA, top row first.
    TextureId createTexture(int width, int height, const uint8_t* rgba);
    void destroyTexture(TextureId id);

    // What the help overlay lists: the things the player can do in the scene now. The game
    // side says it (the engine knows no controls); set it whenever that changes.
    void setHelp(std::vector<HelpEntry> help) { help_ = std::move(help); }
    // A warning line drawn along the bottom of the picture over everything else, for trouble
    // the player must know about (progress that cannot be saved); empty: none.
    void setNotice(std::string notice) { notice_ = std::move(notice); }

    // The frame overlay, which the window loop feeds after every frame (FrameOverlay::addFrame)
    // and render() draws on top of everything while it is shown.
    FrameOverlay& frameOverlay() { return frameOverlay_; }
    bool frameOverlayShown() const { return frameOverlayShown_; }

    FontFace& font() { return *font_; }
    OnScreenControls& onScreenControls() { return controls_; }
    const InputMapping& mapping() const { return feeder_.mapping(); }
    // Input: a new key table from the next pollEvents on (rebound keys, look settings).
    void setMapping(InputMapping mapping) { feeder_.setMapping(std::move(mapping)); }
    // Input: the physical key pressed last in the latest pollEvents, or SDL_SCANCODE_UNKNOWN.
    SDL_Scancode keyPressed() const { return feeder_.keyPressed(); }
    RenderStats stats() const { return renderer_->stats(); }

private:
    // Several front ends may exist (tests); each makes its context current before GL work.
    void makeCurrent();
    PointerSpace pointerSpace() const;
    void handleWindowEvent(const SDL_WindowEvent& event, Input& input);
    void saveF10Screenshot();
    void handleKey(const SDL_KeyboardEvent& event);
    void applyRelativeMouse();
    void fitToUsableArea(int& width, int& height) const;

    FrontEndOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::unique_ptr<FontFace> font_;
    std::unique_ptr<Renderer> renderer_;
    SdlInputFeeder feeder_;
    OnScreenControls controls_;
    RenderList overlay_;  // the front end's own drawings on top of the game's UI
    std::vector<HelpEntry> help_;
    std::string notice_;
    FrameOverlay frameOverlay_;
    bool frameOverlayShown_ = false;
    bool focused_ = true, fullscreen_ = false, relativeMouse_ = false, pointerFreed_ = false;
    bool screenshotPending_ = false;
    // The window's place and size before full screen, given back when it ends.
    SDL_Rect windowedBounds_{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 0, 0};
    std::optional<std::filesystem::path> lastScreenshot_;
};

}  // namespace engine
