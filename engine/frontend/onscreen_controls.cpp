/*
 * Tracks which pointer holds which control and answers queries from that. pointerDown adds an
 * entry to captures_, pointerMove updates its position and pointerUp removes it; held, stick and
 * axis work out their results from these entries on demand, so no button or stick state is stored
 * apart. draw uses the same queries, so the picture matches what the game reads.
 */
#include "onscreen_controls.h"

#include <algorithm>

#include "widget_visuals.h"

namespace engine {

namespace {
const Color kBase = rgba8(20, 24, 30, 110);
const Color kFace = rgba8(235, 235, 230, 150);
const Color kPressed = rgba8(255, 210, 80, 200);
}  // namespace

OnScreenControls::OnScreenControls() {
    buttons = {
        {"keye", "E", {730, 300}, 30, true},    {"hand", "Hand", {730, 400}, 36, true},
        {"drag", "Drag", {640, 430}, 30, true}, {"stamp", "Stamp", {640, 340}, 30, true},
        {"esc", "Esc", {760, 40}, 24, true},
    };
}

bool OnScreenControls::pointerDown(PointerId id, Vec2 p) {
    if (!enabled) return false;
    pointerUp(id);  // a pointer can only hold one control
    // The joystick is tried before the buttons, takes one pointer at a time and can be grabbed a
    // little outside its rim: a radius of 70 reaches 91 pixels.
    if (joystick.visible && !joystickCapture() &&
        (p - joystick.center).length() <= joystick.radius * 1.3f) {
        captures_.push_back({id, kJoystick, p});
        return true;
    }
    // Where buttons overlap, the earlier one wins; several pointers may hold the same button.
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const OnScreenButton& b = buttons[i];
        if (b.visible && (p - b.center).length() <= b.radius) {
            captures_.push_back({id, static_cast<int>(i), p});
            return true;
        }
    }
    return false;
}

void OnScreenControls::pointerMove(PointerId id, Vec2 p) {
    // The control is not chosen again, so a finger that slides off a button keeps it held.
    for (Capture& c : captures_)
        if (c.id == id) c.position = p;
}

void OnScreenControls::pointerUp(PointerId id) {
    std::erase_if(captures_, [id](const Capture& c) { return c.id == id; });
}

bool OnScreenControls::held(std::string_view name) const {
    return std::any_of(captures_.begin(), captures_.end(), [&](const Capture& c) {
        // buttons is public and may shrink during a press, so the stored index is checked; the
        // joystick's -1 is ruled out before the unsigned cast.
        return c.control >= 0 && static_cast<std::size_t>(c.control) < buttons.size() &&
               buttons[c.control].name == name;
    });
}

const OnScreenControls::Capture* OnScreenControls::joystickCapture() const {
    for (const Capture& c : captures_)
        if (c.control == kJoystick) return &c;
    return nullptr;
}

Vec2 OnScreenControls::stick() const {
    const Capture* c = joystickCapture();
    if (!c || joystick.radius <= 0) return {};
    // With centre (105, 395) and radius 70, a pointer at (175, 325) gives (1, -1), which is
    // shortened to about (0.71, -0.71) and returned as (0.71, 0.71).
    Vec2 offset = (c->position - joystick.center) * (1.0f / joystick.radius);
    float length = offset.length();
    if (length > 1) offset = offset * (1.0f / length);
    return {offset.x, -offset.y};  // screen y points down, the game's "Vertical" up
}

float OnScreenControls::axis(std::string_view name) const {
    if (name == joystick.horizontalAxis) return stick().x;
    if (name == joystick.verticalAxis) return stick().y;
    return 0;
}

void OnScreenControls::draw(RenderList& out) const {
    if (!enabled) return;
    auto disc = [&](Vec2 c, float r, Color color) {
        out.addRect(UiRect{kScreen, {c.x - r, c.y - r, 2 * r, 2 * r}, color, 0, {}, r});
    };
    if (joystick.visible) {
        disc(joystick.center, joystick.radius, kBase);
        Vec2 s = stick();
        // Undoes stick's flip of y; its length limit keeps the knob's centre within the base.
        Vec2 knob = joystick.center + Vec2{s.x, -s.y} * joystick.radius;
        disc(knob, joystick.radius * 0.42f, joystickCapture() ? kPressed : kFace);
    }
    for (const OnScreenButton& b : buttons) {
        if (!b.visible) continue;
        bool down = held(b.name);
        disc(b.center, b.radius, down ? kPressed : kBase);
        disc(b.center, b.radius - 3, down ? lighter(kPressed, 0.2f) : kFace.withAlpha(0.35f));
        UiText label;
        label.box = {b.center.x - b.radius, b.center.y - b.radius, 2 * b.radius, 2 * b.radius};
        label.fontSize = std::max(10.0f, b.radius * 0.5f);
        label.color = down ? rgba8(30, 30, 30) : rgba8(255, 255, 255, 230);
        label.hAlign = HAlign::Center;
        label.vAlign = VAlign::Middle;
        label.wrap = false;
        label.richText = false;
        out.addText(label, b.label);
    }
}

}  // namespace engine
