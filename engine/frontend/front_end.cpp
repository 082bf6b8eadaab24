#include "front_end.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "help_overlay.h"
#include "letterbox.h"
#include "screenshot.h"
#include "x11_window.h"

namespace engine {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

std::runtime_error sdlError(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError());
}

// SDL's stand-in video drivers draw into memory only. Chosen on purpose (SDL_VIDEODRIVER) they
// serve tests; reached by falling back, they would run a game nobody can see.
bool invisibleVideoDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return true;
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy" && name != "evdev") return false;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return !asked || name != asked;
}

bool isDeviceEvent(Uint32 type) {
    return (type >= SDL_KEYDOWN && type <= SDL_TEXTINPUT) ||
           (type >= SDL_MOUSEMOTION && type <= SDL_MOUSEWHEEL) ||
           (type >= SDL_FINGERDOWN && type <= SDL_FINGERMOTION) ||
           (type >= SDL_CONTROLLERAXISMOTION && type <= SDL_CONTROLLERBUTTONUP);
}

// Keeps every shared library loaded so far in memory until the process ends. Closing the last
// window would unload the GL and X11 drivers SDL opened, and their few start-up allocations
// would then reach the leak checker without a library name, which no suppression can match
// (lsan_suppressions.cpp names the libraries whose allocations are not ours).
void keepLoadedLibraries() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    // Opened outside the walk, which holds the loader's lock; never closed, by design.
    for (const std::string& name : names)
        dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

}  // namespace

FrontEnd::FrontEnd(FrontEndOptions options)
    : options_(std::move(options)), feeder_(options_.mapping) {
    // Touch screens would otherwise also send every touch a second time as a mouse click.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // SDL reads the class from the environment when it opens the display; a class the user
    // set there wins.
    if (!options_.windowClass.empty()) {
        setenv("SDL_VIDEO_X11_WMCLASS", options_.windowClass.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", options_.windowClass.c_str(), 0);
    }
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        const std::string why = SDL_GetError();
        throw NoDisplay("no display to open a window on (" + why + ")");
    }
    if (invisibleVideoDriver()) {
        SDL_QuitSubSystem(kSubsystems);
        throw NoDisplay("no display to open a window on");
    }
    try {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options_.hidden) flags |= SDL_WINDOW_HIDDEN;
        int width = options_.width, height = options_.height;
        fitToUsableArea(width, height);
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                   SDL_WINDOWPOS_CENTERED, width, height, flags);
        if (!window_) throw sdlError("cannot open a window");
        SDL_SetWindowMinimumSize(window_, 320, 200);
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) throw sdlError("cannot create an OpenGL 3.3 core context");
        SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0);
        keepLoadedLibraries();
        font_ = std::make_unique<FontFace>(findFontFile());
        renderer_ = std::make_unique<Renderer>(*font_);
        renderer_->setRenderScale(options_.renderScale);
        if (options_.shadows) renderer_->setShadows(*options_.shadows);
        if (options_.fullscreen) setFullscreen(true);
    } catch (...) {
        renderer_.reset();
        font_.reset();
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(kSubsystems);
        throw;
    }
    // Controllers plugged in before start arrive as "device added" events on the first poll.
}

FrontEnd::~FrontEnd() {
    makeCurrent();
    renderer_.reset();  // GL objects go while their context is still current
    font_.reset();
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(kSubsystems);
}

void FrontEnd::makeCurrent() {
    if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
}

PointerSpace FrontEnd::pointerSpace() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {letterbox(w, h), {static_cast<float>(w), static_cast<float>(h)}};
}

void FrontEnd::handleWindowEvent(const SDL_WindowEvent& event, Input& input) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            feeder_.releaseAll(&controls_);
            input.releaseAll();
            applyRelativeMouse();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            applyRelativeMouse();
            break;
        default:
            break;
    }
}

bool FrontEnd::pollEvents(Input& input) {
    bool running = true;
    const PointerSpace space = pointerSpace();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                running = false;
                break;
            case SDL_WINDOWEVENT:
                handleWindowEvent(event.window, input);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // The controller stays open for the life of the program; SDL closes it at quit.
                SDL_GameControllerOpen(event.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cdevice.which))
                    SDL_GameControllerClose(pad);
                feeder_.handle(event, space, &controls_);
                break;
            default:
                if (!isDeviceEvent(event.type) || !focused_) break;
                // A touch means a touch screen: from then on the on-screen controls are shown.
                if (event.type == SDL_FINGERDOWN) controls_.enabled = true;
                if (event.type == SDL_KEYDOWN && !event.key.repeat) handleKey(event.key);
                feeder_.handle(event, space, &controls_);
                break;
        }
    }
    if (focused_) feeder_.apply(input, &controls_);
    return running;
}

// The keys the front end answers itself, whatever the game does with them.
void FrontEnd::handleKey(const SDL_KeyboardEvent& event) {
    if (options_.frameOverlayKey != SDL_SCANCODE_UNKNOWN &&
        event.keysym.scancode == options_.frameOverlayKey) {
        frameOverlayShown_ = !frameOverlayShown_;
        return;
    }
    switch (event.keysym.scancode) {
        case SDL_SCANCODE_F10:
            if (options_.screenshotKey) screenshotPending_ = true;
            break;
        case SDL_SCANCODE_F11:
            if (options_.fullscreenKey) setFullscreen(!fullscreen_);
            break;
        case SDL_SCANCODE_LALT:
            pointerFreed_ = !pointerFreed_;
            applyRelativeMouse();
            break;
        default:
            break;
    }
}

void FrontEnd::render(const RenderList& list) {
    makeCurrent();
    overlay_.clear();
    controls_.draw(overlay_);
    if (feeder_.helpVisible())
        drawHelpOverlay(helpLines(feeder_.mapping(), help_, relativeMouse_), overlay_);
    if (!notice_.empty()) drawNotice(notice_, overlay_);
    if (frameOverlayShown_) drawFrameOverlay(frameOverlay_.lines(renderer_->stats()), overlay_);
    int width = 0, height = 0;
    drawableSize(width, height);
    renderer_->render(list, &overlay_, width, height);
    if (screenshotPending_) {
        screenshotPending_ = false;
        saveF10Screenshot();
    }
    renderer_->present();
    SDL_GL_SwapWindow(window_);
}

void FrontEnd::saveF10Screenshot() {
    std::optional<std::filesystem::path> folder = screenshotFolder();
    if (!folder) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "screenshot not saved: no home folder known");
        return;
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string error;
    lastScreenshot_ = saveScreenshot(renderer_->readTarget(), *folder, local, error);
    if (lastScreenshot_)
        SDL_Log("screenshot saved to %s", lastScreenshot_->c_str());
    else
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "screenshot not saved: %s", error.c_str());
}

RgbaImage FrontEnd::captureTarget() {
    makeCurrent();
    return renderer_->readTarget();
}

bool FrontEnd::screenshot(const std::filesystem::path& path, std::string& error) {
    RgbaImage image = captureTarget();
    return writePng(path, image.rgba.data(), image.width, image.height, 4, error);
}

void FrontEnd::fitToUsableArea(int& width, int& height) const {
    const int display = window_ ? std::max(SDL_GetWindowDisplayIndex(window_), 0) : 0;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(display, &usable) == 0)
        fitWindowSize(width, height, usable.w, usable.h);
}

// Full screen is the "desktop" kind (the display keeps its mode), carried out by the window
// manager. Without one nobody does, so the window is then placed over the whole display by
// hand; leaving gives it back the bounds it had either way.
void FrontEnd::setFullscreen(bool fullscreen) {
    if (fullscreen == fullscreen_) return;
    if (fullscreen) {
        SDL_GetWindowPosition(window_, &windowedBounds_.x, &windowedBounds_.y);
        SDL_GetWindowSize(window_, &windowedBounds_.w, &windowedBounds_.h);
    }
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "full screen switch failed: %s", SDL_GetError());
        return;
    }
    fullscreen_ = fullscreen;
    const bool bare = withoutWindowManager(window_);
    if (fullscreen) {
        SDL_Rect display{};
        if (bare &&
            SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &display) == 0)
            placeX11Window(window_, display);
    } else if (windowedBounds_.w > 0) {
        SDL_SetWindowSize(window_, windowedBounds_.w, windowedBounds_.h);
        SDL_SetWindowPosition(window_, windowedBounds_.x, windowedBounds_.y);
        if (bare) placeX11Window(window_, windowedBounds_);
    }
}

void FrontEnd::setResolution(int width, int height) {
    if (width <= 0 || height <= 0) return;
    fitToUsableArea(width, height);
    if (fullscreen_) {
        windowedBounds_.w = width;  // for when full screen ends
        windowedBounds_.h = height;
        return;
    }
    SDL_SetWindowSize(window_, width, height);
}

void FrontEnd::setRelativeMouse(bool relative) {
    if (relative == relativeMouse_) return;
    relativeMouse_ = relative;
    pointerFreed_ = false;
    applyRelativeMouse();
}

void FrontEnd::applyRelativeMouse() {
    const bool on = focused_ && relativeMouse_ && !pointerFreed_;
    SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
    // A freed pointer moves over panels; only a captured one turns the view.
    feeder_.setMouseLook(on);
}

void FrontEnd::windowSize(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
}

void FrontEnd::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

TextureId FrontEnd::createTexture(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return 0;
    makeCurrent();
    return renderer_->textures().create(width, height, rgba);
}

void FrontEnd::destroyTexture(TextureId id) {
    makeCurrent();
    renderer_->textures().destroy(id);
}

}  // namespace engine
