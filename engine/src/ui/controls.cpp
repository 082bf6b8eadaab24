// The UI controls: what a press, a drag and a click do to each of them.
#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace engine {

ENGINE_COMPONENT(Button);
ENGINE_COMPONENT(Slider);
ENGINE_COMPONENT(Toggle);
ENGINE_COMPONENT(Dropdown);
ENGINE_COMPONENT(TouchReceiver);

void PointerHandler::OnDisable() {
    // A hidden control lets go, so a held touch area does not keep its input button down.
    hovered_ = false;
    if (pressed_) {
        // Cleared first, so pointerUp already sees the control as released. Passing false marks
        // the release as no click, so hiding a held button does not trigger it.
        pressed_ = false;
        pointerUp(false);
    }
}

Color Selectable::stateColor() const {
    // The first match decides: disabled wins over pressed, and pressed over hovered.
    if (!acceptsPointer()) return disabledColor;
    if (pressed()) return pressedColor;
    if (hovered()) return highlightedColor;
    return normalColor;
}

// --- Button ---

bool Button::click() {
    // Returns whether onClick was invoked, so a caller can tell that the button refused.
    if (!acceptsPointer()) return false;
    onClick.invoke();
    return true;
}

void Button::pointerUp(bool isClick) {
    if (isClick) click();
}

// --- Slider ---

void Slider::Awake() { value_ = constrain(value_); }

float Slider::constrain(float v) const {
    // NaN would pass through the clamping unchanged, and an infinity also falls back to `minValue`
    // instead of the nearer limit.
    if (!std::isfinite(v)) v = minValue;
    // The limits may be given in either order.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = clamp(v, lo, hi);
    // Rounding can leave the range: with limits 0.5 and 3.7, a value of 3.7 rounds to 4 and the
    // second clamp brings it back to 3.
    if (wholeNumbers) v = clamp(std::round(v), std::ceil(lo), std::floor(hi));
    return v;
}

void Slider::setValue(float v) {
    v = constrain(v);
    // Compared after constraining, so dragging on past an end does not raise the event again. The
    // value is stored before the event, so listeners read the new one.
    if (v == value_) return;
    value_ = v;
    onValueChanged.invoke(value_);
}

float Slider::normalizedValue() const {
    // Equal limits would divide by zero. Reversed limits work: from 10 to 0, the value 7.5 gives
    // 0.25.
    return maxValue == minValue ? 0 : clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::pointerDrag(Vec2 pixel) {
    const Rect r = uiRectOf(gameObject());
    if (r.width <= 0) return;
    // With the rectangle at x 100 and 200 wide, pixel 150 is a quarter of the way, which is 2.5 on
    // a slider from 0 to 10.
    setValue(lerp(minValue, maxValue, clamp01((pixel.x - r.x) / r.width)));
}

// --- Toggle ---

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    onValueChanged.invoke(isOn_);
}

void Toggle::pointerUp(bool click) {
    // Only the pointer is held back by acceptsPointer(); setIsOn() itself does not ask.
    if (click && acceptsPointer()) setIsOn(!isOn_);
}

// --- Dropdown ---

void Dropdown::Awake() {
    // An empty list needs its own case, because std::clamp is undefined for an upper limit of -1.
    // Assigned directly, so no event is raised.
    value_ = options.empty() ? 0 : std::clamp(value_, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::OnDisable() {
    open_ = false;
    // The base version must still run to end a press; it passes false to pointerUp, which
    // therefore does not open the list again.
    PointerHandler::OnDisable();
}

void Dropdown::setValue(int index) {
    if (options.empty()) return;
    index = std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    if (index == value_) return;
    value_ = index;
    onValueChanged.invoke(value_);
}

void Dropdown::show() {
    if (acceptsPointer() && !options.empty()) open_ = true;
}

Rect Dropdown::optionRect(int index) const {
    const Rect r = uiRectOf(gameObject());
    // Options are stacked below the control at its own size: at y 40 and height 20, option 0
    // starts at 60 and option 2 at 100.
    return {r.x, r.y + r.height * static_cast<float>(index + 1), r.width, r.height};
}

int Dropdown::optionAt(Vec2 pixel) const {
    if (!open_) return -1;
    for (int i = 0; i < static_cast<int>(options.size()); ++i)
        if (optionRect(i).contains(pixel)) return i;
    return -1;
}

void Dropdown::pointerUp(bool click) {
    if (click) show();
}

// --- TouchReceiver ---

bool TouchReceiver::pointerWentDown() const {
    // Zero means that no press has been recorded. The answer is true only while the step counter
    // still has the value stored by pointerDown.
    return downStep_ != 0 && downStep_ == engine().service<UISystem>().steps();
}

bool TouchReceiver::pointerWentUp() const {
    return upStep_ != 0 && upStep_ == engine().service<UISystem>().steps();
}

void TouchReceiver::pointerDown(Vec2) {
    downStep_ = engine().service<UISystem>().steps();
    // Set before the event, after the step is stored, so listeners find both up to date.
    if (!inputButton.empty()) engine().input().setButton(inputButton, true);
    onPointerDown.invoke();
}

void TouchReceiver::pointerUp(bool) {
    // The click flag is ignored: a release that is not a click still lets go of the input button.
    upStep_ = engine().service<UISystem>().steps();
    if (!inputButton.empty()) engine().input().setButton(inputButton, false);
    onPointerUp.invoke();
}

}  // namespace engine
