/*
 * Collects SDL events between frames and hands the engine's Input one consistent state per frame.
 * handle() records keys, mouse, fingers and gamepads as they arrive, offering presses to the
 * on-screen controls before they count as the game's pointer. apply() then combines those sources
 * through the mapping table into named buttons and axes, and clears what belongs to one frame:
 * accumulated motion and the record of presses. Presses are kept apart from held state so that a
 * tap shorter than a frame still registers. releaseAll() drops everything held at once.
 */
#include "sdl_input.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "letterbox.h"

namespace engine {

// Key::Count stands for "no engine key"; apply() skips scancodes that give it.
Key keyForScancode(SDL_Scancode s) {
    switch (s) {
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_M:
            return Key::M;
        case SDL_SCANCODE_F10:
            return Key::F10;
        case SDL_SCANCODE_Z:
            return Key::Z;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_RETURN:
            return Key::Enter;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_E:
            return Key::E;
        case SDL_SCANCODE_Q:
            return Key::Q;
        case SDL_SCANCODE_F:
            return Key::F;
        case SDL_SCANCODE_H:
            return Key::H;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        default:
            return Key::Count;
    }
}

SdlInputFeeder::SdlInputFeeder(InputMapping mapping)
    : mapping_(std::move(mapping)),
      buttonNames_(mapping_.buttonNames()),
      axisNames_(mapping_.axisNames()) {}

// The name lists are derived from the table and drive the loops in apply(), so they must be
// rebuilt whenever it changes. Held keys and buttons are kept and read through the new table.
void SdlInputFeeder::setMapping(InputMapping mapping) {
    mapping_ = std::move(mapping);
    buttonNames_ = mapping_.buttonNames();
    axisNames_ = mapping_.axisNames();
}

bool SdlInputFeeder::padButtonHeld(SDL_GameControllerButton button) const {
    // Rejects SDL's invalid button, which is -1, before it is used as an index.
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return false;
    return std::any_of(pads_.begin(), pads_.end(), [&](const auto& pad) {
        return pad.second.buttons[button] || pad.second.pressed[button];
    });
}

// Adds up the axis over all connected pads, so the sum can pass 1; apply() clamps it after adding
// the other sources.
float SdlInputFeeder::padAxis(SDL_GameControllerAxis axis) const {
    if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) return 0;
    float sum = 0;
    for (const auto& [id, pad] : pads_) {
        float v = pad.axes[axis];
        // Rescale past the dead zone so the usable range still reaches 1.
        float dead = clamp(mapping_.stickDeadZone, 0.0f, 0.95f);
        // With a dead zone of 0.2, a reading of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5 and -1 still
        // gives -1. The cap of 0.95 on the dead zone keeps the divisor above zero.
        if (std::fabs(v) > dead) sum += (v - std::copysign(dead, v)) / (1 - dead);
    }
    return sum;
}

void SdlInputFeeder::pointerDown(OnScreenControls::PointerId id, Vec2 p,
                                 OnScreenControls* controls) {
    // A press taken by a control is remembered by id, so its later moves and its release go to the
    // controls even after it slides off them.
    if (controls && controls->pointerDown(id, p)) {
        captured_.push_back(id);
        return;
    }
    // A mouse press takes the pointer over even from a finger that is still down; that finger's
    // moves and release then no longer affect it.
    if (id == kMousePointer) {
        pointerIsFinger_ = false;
    } else {
        if (pointerHeld_) return;  // the first finger down is the pointer; others are ignored
        pointerIsFinger_ = true;
        primaryFinger_ = id;
    }
    pointer_ = p;
    pointerHeld_ = true;
}

void SdlInputFeeder::pointerUp(OnScreenControls::PointerId id, OnScreenControls* controls) {
    if (auto it = std::find(captured_.begin(), captured_.end(), id); it != captured_.end()) {
        captured_.erase(it);
        if (controls) controls->pointerUp(id);
        return;
    }
    // Only the device that owns the pointer can release it, so lifting a second, ignored finger
    // leaves the first one's press held.
    bool isPointer =
        id == kMousePointer ? !pointerIsFinger_ : pointerIsFinger_ && id == primaryFinger_;
    if (isPointer) pointerHeld_ = false;
}

void SdlInputFeeder::handle(const SDL_Event& e, const PointerSpace& space,
                            OnScreenControls* controls) {
    auto toPixels = [&](float x, float y) { return toTarget(space.letterbox, {x, y}); };
    auto isCaptured = [&](OnScreenControls::PointerId id) {
        return std::find(captured_.begin(), captured_.end(), id) != captured_.end();
    };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The range check guards the index into the key bitsets.
            if (e.key.keysym.scancode >= 0 && e.key.keysym.scancode < SDL_NUM_SCANCODES) {
                keys_[e.key.keysym.scancode] = e.type == SDL_KEYDOWN;
                if (e.type == SDL_KEYDOWN) keysPressed_[e.key.keysym.scancode] = true;
            }
            // Auto-repeat is left out, so holding F1 toggles the help once and a held key is
            // reported as one press.
            if (e.type == SDL_KEYDOWN && !e.key.repeat) {
                keyPressedPending_ = e.key.keysym.scancode;
                if (e.key.keysym.scancode == SDL_SCANCODE_F1) helpToggled_ = !helpToggled_;
            }
            break;
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touch arrives as finger events
            Vec2 p = toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            // Scales window motion into the fixed interface space: with a letterbox twice
            // kRenderWidth wide, 10 pixels count as 5. Motion adds up because several events may
            // arrive in one frame, and the test avoids dividing by zero when the letterbox is
            // empty.
            if (space.letterbox.width > 0)
                motion_ = motion_ + Vec2{static_cast<float>(e.motion.xrel),
                                         static_cast<float>(e.motion.yrel)} *
                                        (kRenderWidth / space.letterbox.width);
            if (isCaptured(kMousePointer)) {
                if (controls) controls->pointerMove(kMousePointer, p);
            } else if (!pointerIsFinger_) {
                // While a finger owns the pointer, mouse motion leaves its position alone until
                // the mouse is pressed.
                pointer_ = p;
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            Vec2 p = toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (e.button.button == SDL_BUTTON_LEFT) {
                if (down)
                    pointerDown(kMousePointer, p, controls);
                else
                    pointerUp(kMousePointer, controls);
                // Leaving before the mask is set keeps the press out of the game's mouse buttons.
                // On release the capture is already gone, and clearing a bit that was not set does
                // no harm.
                if (down && isCaptured(kMousePointer)) break;  // a control's press, not the game's
            }
            // SDL_BUTTON turns a button number into a bit: 1 (left) gives 1 and 3 (right) gives 4.
            uint32_t mask = SDL_BUTTON(e.button.button);
            mouseButtons_ = down ? mouseButtons_ | mask : mouseButtons_ & ~mask;
            if (down) mouseButtonsPressed_ |= mask;
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL reports finger positions as fractions of the window, unlike the mouse's pixels,
            // so they are multiplied by the window size first.
            Vec2 p = toPixels(e.tfinger.x * space.windowSize.x, e.tfinger.y * space.windowSize.y);
            auto id = static_cast<OnScreenControls::PointerId>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                pointerDown(id, p, controls);
            } else if (e.type == SDL_FINGERUP) {
                pointerUp(id, controls);
            } else if (isCaptured(id)) {
                if (controls) controls->pointerMove(id, p);
            } else if (pointerIsFinger_ && e.tfinger.fingerId == primaryFinger_) {
                pointer_ = p;
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (e.cbutton.button < SDL_CONTROLLER_BUTTON_MAX) {
                // Indexing creates the pad's entry on its first event, so no separate step for
                // connecting is needed.
                Pad& pad = pads_[e.cbutton.which];
                pad.buttons[e.cbutton.button] = e.type == SDL_CONTROLLERBUTTONDOWN;
                if (e.type == SDL_CONTROLLERBUTTONDOWN) pad.pressed[e.cbutton.button] = true;
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            // SDL's axis runs from -32768 to 32767, so the lowest value would come out just below
            // -1 without the max.
            if (e.caxis.axis < SDL_CONTROLLER_AXIS_MAX)
                pads_[e.caxis.which].axes[e.caxis.axis] = std::max(-1.0f, e.caxis.value / 32767.0f);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Dropping the whole entry also drops what the pad was holding; no release events are
            // needed to free its buttons and axes.
            pads_.erase(e.cdevice.which);
            break;
        default:
            break;
    }
}

// Meant to run once per frame, after that frame's events: it consumes the motion and presses
// gathered since the last call. controls may be null, and then only the physical devices count.
void SdlInputFeeder::apply(Input& input, const OnScreenControls* controls) {
    // What is held now, or was pressed since the last frame and already let go.
    const std::bitset<SDL_NUM_SCANCODES> keys = keys_ | keysPressed_;
    const uint32_t mouseButtons = mouseButtons_ | mouseButtonsPressed_;
    for (const std::string& name : buttonNames_) {
        bool held = controls && controls->held(name);
        for (const auto& b : mapping_.keyButtons) held = held || (b.button == name && keys[b.key]);
        for (const auto& b : mapping_.mouseButtons)
            held = held || (b.button == name && (mouseButtons & SDL_BUTTON(b.mouseButton)));
        for (const auto& b : mapping_.padButtons)
            held = held || (b.button == name && padButtonHeld(b.padButton));
        // Set for each named button even when it is up, which is how a release reaches Input.
        input.setButton(name, held);
    }
    if (controls)  // on-screen buttons the table does not name
        for (const OnScreenButton& b : controls->buttons)
            if (std::find(buttonNames_.begin(), buttonNames_.end(), b.name) == buttonNames_.end())
                input.setButton(b.name, controls->held(b.name));

    for (const std::string& name : axisNames_) {
        float value = controls ? controls->axis(name) : 0;
        const bool walkAxis = std::find(mapping_.walkAxes.begin(), mapping_.walkAxes.end(), name) !=
                              mapping_.walkAxes.end();
        // Walking speed applies to keys on a walk axis while the run key is up. With a
        // walkFraction of 0.5, a key worth 1 gives 0.5, or 1 with the run key held. Sticks are not
        // scaled, as their tilt already sets the speed.
        const float keyScale = walkAxis && !keys_[mapping_.runKey] ? mapping_.walkFraction : 1.0f;
        for (const auto& a : mapping_.keyAxes)
            if (a.axis == name && keys_[a.key]) value += a.value * keyScale;
        for (const auto& a : mapping_.padAxes)
            if (a.axis == name) value += padAxis(a.padAxis) * a.scale;
        // Clamped after all sources are added, so a key at 1 plus a stick at 0.7 gives 1 and not
        // 1.7.
        value = std::clamp(value, -1.0f, 1.0f);
        if (name == mapping_.lookYAxis && mapping_.invertLookY) value = -value;
        input.setAxis(name, value);
    }

    for (int k = 0; k < SDL_NUM_SCANCODES; ++k) {
        Key key = keyForScancode(static_cast<SDL_Scancode>(k));
        if (key != Key::Count) input.setKey(key, keys[k]);
    }
    input.setPointer(pointer_, pointerHeld_);
    input.addPointerDelta(motion_);
    if (mouseLook_) {
        // Window y grows downwards, so it is negated to make upward motion positive: a yrel of -4
        // looks up by 4. Mouse look bypasses the axes above, so the inversion is applied here as
        // well.
        const float up = mapping_.invertLookY ? motion_.y : -motion_.y;
        input.addLookDelta(Vec2{motion_.x, up} * mapping_.mouseLook);
    }
    // From here on the per-frame state is cleared, after its last use above; left in place, a tap
    // or a movement would count again next frame.
    motion_ = {};
    keysPressed_.reset();
    mouseButtonsPressed_ = 0;
    for (auto& [id, pad] : pads_) pad.pressed.reset();
    // Publishes the last key pressed since the previous call and empties the pending slot, so
    // keyPressed_ holds it until the next apply().
    keyPressed_ = std::exchange(keyPressedPending_, SDL_SCANCODE_UNKNOWN);
}

// Clears the state here without touching Input; the next apply() passes the released buttons and
// axes on. The pointer keeps its last position, and the pads stay listed but with nothing pressed
// and their axes centred until new events arrive.
void SdlInputFeeder::releaseAll(OnScreenControls* controls) {
    keys_.reset();
    keysPressed_.reset();
    mouseButtons_ = 0;
    mouseButtonsPressed_ = 0;
    for (auto& [id, pad] : pads_) pad = Pad{};
    motion_ = {};
    pointerHeld_ = false;
    // Captures are forgotten together with the controls' own state, so a finger still down no
    // longer steers a control.
    captured_.clear();
    keyPressedPending_ = keyPressed_ = SDL_SCANCODE_UNKNOWN;
    if (controls) controls->releaseAll();
}

}  // namespace engine
