// The on-screen user interface as components: canvases, layout rectangles, texts, images and
// the controls (buttons, sliders, toggles, drop-downs, touch areas), plus the UISystem that
// turns the pointer into hover, press, click and drag on them.
//
// UI objects live under an object carrying a Canvas. Everything is measured in the canvas's
// pixels with the origin at the top left and y pointing down: a screen canvas is the 800 x 500
// render target, a world canvas is a rectangle of `pixelSize` placed in the world by its
// object's transform. Below the canvas, a UI object's rectangle comes from its UIRect (or is its
// parent's rectangle when it has none), then its Transform moves it: the local position is an
// offset in pixels (x right, y down) and the local scale scales it about the pivot, so animators
// can slide and grow UI like any other object. Rotation is not used.
//
// Drawing order within a canvas is the hierarchy's order, parents before children; later items
// cover earlier ones and are hit first. Screen canvases cover world canvases; among screen
// canvases, higher sortOrder covers lower.
#pragma once

#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/render.h"
#include "engine/render_list.h"
#include "engine/type_registry.h"

namespace engine {

enum class CanvasSpace { Screen, World };

class Canvas : public Behaviour {
public:
    CanvasSpace space = CanvasSpace::Screen;
    int sortOrder = 0;             // screen canvases: higher is drawn on top
    Vec2 pixelSize{512, 512};      // world canvases: the resolution items are laid out in
    float unitsPerPixel = 0.001f;  // world canvases: scene units per canvas pixel
    bool receivesPointer = true;   // false: the pointer passes through this canvas

    // The canvas's own rectangle in its pixels: 800 x 500 on the screen, else pixelSize.
    Rect bounds() const;
    // World canvases: maps the unit quad (1 x 1 in XY, facing -Z) onto the canvas in the world.
    Mat4 placement() const;
    // World canvases: where `ray` meets the canvas's plane, in canvas pixels (possibly outside
    // bounds()), and how far along the ray. False when the ray is parallel to the plane or the
    // plane lies behind the ray's origin.
    bool raycast(const Ray& ray, Vec2& pixel, float& distance) const;

    static void describe(TypeBuilder<Canvas>& t) {
        t.field("space", &Canvas::space);
        t.field("sortOrder", &Canvas::sortOrder);
        t.field("pixelSize", &Canvas::pixelSize);
        t.field("unitsPerPixel", &Canvas::unitsPerPixel);
        t.field("receivesPointer", &Canvas::receivesPointer);
    }

protected:
    void Awake() override;
};

// Places a UI object inside its parent's rectangle. Anchors are fractions of the parent's
// width and height from its top-left corner; the offsets, in pixels, move the corners found at
// anchorMin (top left) and anchorMax (bottom right). The pivot (a fraction of the object's own
// rectangle) is the point that the Transform's scale keeps still.
class UIRect : public Behaviour {
public:
    Vec2 anchorMin{0, 0};
    Vec2 anchorMax{1, 1};
    Vec2 offsetMin{0, 0};
    Vec2 offsetMax{0, 0};
    Vec2 pivot{0.5f, 0.5f};

    static void describe(TypeBuilder<UIRect>& t) {
        t.field("anchorMin", &UIRect::anchorMin);
        t.field("anchorMax", &UIRect::anchorMax);
        t.field("offsetMin", &UIRect::offsetMin);
        t.field("offsetMax", &UIRect::offsetMax);
        t.field("pivot", &UIRect::pivot);
    }
};

// Enabled canvases on active objects from the back to the front: world canvases, then screen
// canvases by sortOrder (hierarchy order on a tie).
std::vector<Canvas*> canvasesBackToFront(const Engine& engine);

// The canvas an object is drawn on: the nearest Canvas on it or above it; nullptr when none.
Canvas* canvasOf(const GameObject& object);
// The object's rectangle in its canvas's pixels (the render target's for an object outside
// any canvas).
Rect uiRectOf(const GameObject& object);

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Behaviour {
public:
    std::string text;     // UTF-8
    float fontSize = 20;  // pixel height of a line
    Color color = Color::black();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;        // colour tags such as <color=red>...</color>
    bool wrap = true;            // break lines at the rectangle's width
    bool raycastTarget = false;  // true: catches the pointer like an image

    static void describe(TypeBuilder<Text>& t) {
        t.field("text", &Text::text);
        t.field("fontSize", &Text::fontSize);
        t.field("color", &Text::color);
        t.field("alignment", &Text::alignment);
        t.field("richText", &Text::richText);
        t.field("wrap", &Text::wrap);
        t.field("raycastTarget", &Text::raycastTarget);
    }
};

// A filled rectangle: a panel, a picture, a fade (its colour's alpha).
class Image : public Behaviour {
public:
    Color color = Color::white();
    std::string image;          // an image asset name ("ui/crosshair"), or empty for plain colour
    bool raycastTarget = true;  // catches the pointer, so what lies behind is not hit

    static void describe(TypeBuilder<Image>& t) {
        t.field("color", &Image::color);
        t.field("image", &Image::image);
        t.field("raycastTarget", &Image::raycastTarget);
    }

protected:
    void Awake() override;
};

// Something the UISystem delivers the pointer to. The pointer position handed to the hooks is
// in the pixels of the handler's canvas.
class PointerHandler : public Behaviour {
public:
    bool hovered() const { return hovered_; }
    bool pressed() const { return pressed_; }
    // Whether the pointer may press this now; one that may not still catches the pointer.
    virtual bool acceptsPointer() const { return isActiveAndEnabled(); }

protected:
    friend class UISystem;
    virtual void pointerDown(Vec2 pixel) { (void)pixel; }
    virtual void pointerDrag(Vec2 pixel) { (void)pixel; }
    // `click`: the pointer went up over the handler it went down on.
    virtual void pointerUp(bool click) { (void)click; }
    void OnDisable() override;

private:
    bool hovered_ = false;
    bool pressed_ = false;
};

// The common part of the controls: whether they can be used and how they are tinted.
class Selectable : public PointerHandler {
public:
    bool interactable = true;
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool acceptsPointer() const override { return interactable && isActiveAndEnabled(); }
    // The tint for the control's visual state: disabled, pressed, highlighted or normal.
    Color stateColor() const;

protected:
    template <class T>
    static void describeSelectable(TypeBuilder<T>& t) {
        t.template field<bool>("interactable", &T::interactable);
        t.template field<Color>("normalColor", &T::normalColor);
        t.template field<Color>("highlightedColor", &T::highlightedColor);
        t.template field<Color>("pressedColor", &T::pressedColor);
        t.template field<Color>("disabledColor", &T::disabledColor);
    }
};

class Button : public Selectable {
public:
    std::string label;  // caption drawn by the front end's button style; may stay empty
    Event onClick;

    // Clicks the button as the pointer would: calls onClick when it is usable. Returns whether
    // it was.
    bool click();
    void Click() { click(); }

    static void describe(TypeBuilder<Button>& t) {
        describeSelectable(t);
        t.field("label", &Button::label);
        t.field("onClick", &Button::onClick);
        t.method("Click", &Button::Click);
    }

protected:
    void pointerUp(bool click) override;
};

// A value between minValue and maxValue, dragged left (min) to right (max).
class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;  // values are rounded to whole numbers
    Event onValueChanged;       // receives the new value (float)

    float value() const { return value_; }
    // Clamps to [minValue, maxValue], rounds when wholeNumbers, and calls onValueChanged when
    // the value differs from the old one.
    void setValue(float value);
    // The value's place between min and max, 0 to 1.
    float normalizedValue() const;
    void SetValue(float value) { setValue(value); }

    static void describe(TypeBuilder<Slider>& t) {
        describeSelectable(t);
        t.field("minValue", &Slider::minValue);
        t.field("maxValue", &Slider::maxValue);
        t.field("wholeNumbers", &Slider::wholeNumbers);
        t.field("value", &Slider::value_);
        t.field("onValueChanged", &Slider::onValueChanged);
        t.method("SetValue", &Slider::SetValue);
    }

protected:
    void Awake() override;
    void pointerDown(Vec2 pixel) override { pointerDrag(pixel); }
    void pointerDrag(Vec2 pixel) override;

private:
    float constrain(float value) const;
    float value_ = 0;
};

class Toggle : public Selectable {
public:
    std::string label;
    Event onValueChanged;  // receives the new state (bool)

    bool isOn() const { return isOn_; }
    // Calls onValueChanged when the state changes.
    void setIsOn(bool on);
    void SetIsOn(bool on) { setIsOn(on); }

    static void describe(TypeBuilder<Toggle>& t) {
        describeSelectable(t);
        t.field("label", &Toggle::label);
        t.field("isOn", &Toggle::isOn_);
        t.field("onValueChanged", &Toggle::onValueChanged);
        t.method("SetIsOn", &Toggle::SetIsOn);
    }

protected:
    void pointerUp(bool click) override;

private:
    bool isOn_ = false;
};

// A choice among `options`. A click opens the list below the control; while it is open the
// next press chooses the option under the pointer, or closes the list when it is elsewhere.
class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    Event onValueChanged;  // receives the new index (int)

    int value() const { return value_; }
    // Clamps to the options and calls onValueChanged when the index changes.
    void setValue(int index);
    void SetValue(int index) { setValue(index); }
    bool isOpen() const { return open_; }
    void show();
    void hide() { open_ = false; }
    // The option under a canvas pixel while the list is open, else -1.
    int optionAt(Vec2 pixel) const;
    // The rectangle of option `index` in the open list, in canvas pixels.
    Rect optionRect(int index) const;
    // The option the pointer is over in the open list, or -1.
    int hoveredOption() const { return hoveredOption_; }

    static void describe(TypeBuilder<Dropdown>& t) {
        describeSelectable(t);
        t.field("options", &Dropdown::options);
        t.field("value", &Dropdown::value_);
        t.field("onValueChanged", &Dropdown::onValueChanged);
        t.method("SetValue", &Dropdown::SetValue);
    }

protected:
    friend class UISystem;
    void Awake() override;
    void OnDisable() override;
    void pointerUp(bool click) override;

private:
    int value_ = 0;
    bool open_ = false;
    int hoveredOption_ = -1;
};

// An on-screen touch area (a joystick knob, an action button). It reports the pointer going
// down on it, being held and going up, and can hold a named input button while pressed, so
// the game reads it like a key: a press shows as buttonDown(inputButton) in the next frame.
class TouchReceiver : public PointerHandler {
public:
    std::string inputButton;  // empty: feeds no button
    Event onPointerDown;
    Event onPointerUp;

    // Edges are seen from the UI step that found them until the next one, so every Update
    // of the following frame sees them.
    bool pointerWentDown() const;
    bool held() const { return pressed(); }
    bool pointerWentUp() const;

    static void describe(TypeBuilder<TouchReceiver>& t) {
        t.field("inputButton", &TouchReceiver::inputButton);
        t.field("onPointerDown", &TouchReceiver::onPointerDown);
        t.field("onPointerUp", &TouchReceiver::onPointerUp);
    }

protected:
    friend class UISystem;
    void pointerDown(Vec2 pixel) override;
    void pointerUp(bool click) override;

private:
    // The UI step in which each edge was found; 0 for never.
    uint64_t downStep_ = 0;
    uint64_t upStep_ = 0;
};

// Delivers the pointer to the UI once per frame, after LateUpdate. Made by the first Canvas
// that wakes; reach it as engine.service<UISystem>().
class UISystem {
public:
    explicit UISystem(Engine& engine);
    void step();
    // How many steps have run; the current one's number during a step.
    uint64_t steps() const { return steps_; }

    // What lies under a render-target pixel, top-most first: the handler (nullptr when the
    // top-most thing there catches the pointer without handling it, or nothing is there) and
    // the pixel in that canvas.
    struct Hit {
        PointerHandler* handler = nullptr;
        Canvas* canvas = nullptr;
        Vec2 pixel;
    };
    Hit hitTest(Vec2 screenPixel) const;

private:
    // Where the screen pixel falls on `canvas`, in its pixels; false when a world canvas is
    // not in front of the camera there.
    bool toCanvas(const Canvas& canvas, Vec2 screenPixel, Vec2& pixel, float* distance) const;
    // While a drop-down's list is open it has the pointer to itself. False when none is open.
    bool handleOpenDropdown(Vec2 screenPixel);
    void release(PointerHandler& handler, bool click);
    void setHovered(PointerHandler* handler);

    Engine& engine_;
    Ref<PointerHandler> hovered_;
    Ref<PointerHandler> pressed_;
    uint64_t steps_ = 0;
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::CanvasSpace, "Screen", "World");
ENGINE_ENUM_NAMES(engine::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft",
                  "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
