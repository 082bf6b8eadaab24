/*
 * Turns one widget into rounded rectangles and text appended to a RenderList. expandWidget picks a
 * drawing function by kind; that function reads the widget's state bits and leaves the widget
 * unchanged. Append order is paint order, so shadows, focus rings and tracks must go in before
 * whatever covers them. Nothing is remembered between calls, and `out` is not cleared here, so the
 * parts of successive widgets accumulate.
 */
#include "widget_visuals.h"

#include <algorithm>

namespace engine {

namespace {

const Color kFocusRing = rgba8(255, 210, 80);
const Color kText = rgba8(245, 245, 240);
const Color kTrack = rgba8(30, 34, 40, 220);
constexpr float kRadius = 6;

// The widget's face colour after hover, press and disabled feedback.
Color faceColor(const UiWidget& w) {
    Color c = w.tint;
    // The first match wins: disabled hides a press or hover, and a press hides the hover that
    // comes with it. Disabled also drops the tint's hue, keeping just 60% of its alpha.
    if (w.state & kWidgetDisabled) return Color{0.35f, 0.35f, 0.35f, c.a * 0.6f};
    if (w.state & kWidgetPressed) return darker(c, 0.3f);
    if (w.state & kWidgetHovered) return lighter(c, 0.15f);
    return c;
}

Color textColor(const UiWidget& w) {
    return (w.state & kWidgetDisabled) ? kText.withAlpha(0.5f) : kText;
}

Rect grow(Rect r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

void rect(RenderList& out, int canvas, Rect r, Color c, float radius) {
    out.addRect(UiRect{canvas, r, c, 0, {}, radius});
}

void label(RenderList& out, const UiWidget& w, Rect box, std::string_view text, HAlign align) {
    UiText t;
    t.canvas = w.canvas;
    t.box = box;
    t.fontSize = w.fontSize;
    t.color = textColor(w);
    t.hAlign = align;
    t.vAlign = VAlign::Middle;
    t.wrap = false;
    t.richText = false;
    out.addText(t, text);
}

void focusRing(RenderList& out, const UiWidget& w, Rect r, float radius) {
    // The ring is a filled rectangle, not an outline, so callers add it before the part it
    // surrounds, which then covers all but a 3-pixel rim. The radius grows by the same 3 to keep
    // the corners concentric.
    if ((w.state & kWidgetFocused) && !(w.state & kWidgetDisabled))
        rect(out, w.canvas, grow(r, 3), kFocusRing, radius + 3);
}

void button(const UiWidget& w, std::string_view text, RenderList& out) {
    focusRing(out, w, w.rect, kRadius);
    // A pressed button sinks by a pixel, its shadow gone. The shadow is as see-through as the
    // face, so a clear button laid over a label (a document's field) casts none.
    bool pressed = w.state & kWidgetPressed;
    Rect face = w.rect;
    if (pressed)
        face.y += 1;
    else
        rect(out, w.canvas, {face.x, face.y + 2, face.width, face.height},
             Color{0, 0, 0, 0.35f * faceColor(w).a}, kRadius);
    rect(out, w.canvas, face, faceColor(w), kRadius);
    label(out, w, face, text, HAlign::Center);
}

void slider(const UiWidget& w, RenderList& out) {
    const float value = clamp01(w.value);
    const Rect& r = w.rect;
    const float trackHeight = std::max(4.0f, r.height * 0.25f);
    const float handle = r.height;
    Rect track{r.x, r.y + (r.height - trackHeight) * 0.5f, r.width, trackHeight};
    rect(out, w.canvas, track, kTrack, trackHeight * 0.5f);
    Rect fill = track;
    fill.width = r.width * value;
    rect(out, w.canvas, fill, faceColor(w), trackHeight * 0.5f);
    // The knob travels `width - handle`, so it stays inside the widget at both ends. With width
    // 200, height 20 and value 0.5 it starts at x + 90, its centre on the fill's end at x + 100.
    Rect knob{r.x + (r.width - handle) * value, r.y, handle, handle};
    focusRing(out, w, knob, handle * 0.5f);
    rect(out, w.canvas, knob, lighter(faceColor(w), 0.35f), handle * 0.5f);
}

void toggle(const UiWidget& w, std::string_view text, RenderList& out) {
    const Rect& r = w.rect;
    Rect box{r.x, r.y, r.height, r.height};
    focusRing(out, w, box, 4);
    rect(out, w.canvas, box, kTrack, 4);
    // A negative `grow` shrinks the box into the mark: height 20 insets it 4.4 on each side,
    // leaving 11.2. An unticked box shows a faint mark while hovered or pressed.
    if (w.value >= 0.5f)
        rect(out, w.canvas, grow(box, -r.height * 0.22f), lighter(faceColor(w), 0.45f), 2);
    else if (w.state & (kWidgetHovered | kWidgetPressed))
        rect(out, w.canvas, grow(box, -r.height * 0.22f), faceColor(w).withAlpha(0.3f), 2);
    label(out, w, {r.x + r.height * 1.3f, r.y, r.width - r.height * 1.3f, r.height}, text,
          HAlign::Left);
}

void dropdown(const UiWidget& w, const RenderList& source, RenderList& out) {
    button(w, source.str(w.label), out);
    const Rect& r = w.rect;
    const float arrow = r.height * 0.22f;
    // A down-pointing arrow from three bars of shrinking width.
    for (int i = 0; i < 3; ++i) {
        // At height 30, `arrow` is 6.6 and the bars are 13.2, 8.8 and 4.4 wide, each centred 15
        // from the right edge.
        float width = arrow * 2 * (1 - i / 3.0f);
        rect(out, w.canvas,
             {r.x + r.width - r.height * 0.5f - width * 0.5f,
              r.y + r.height * 0.45f + i * arrow * 0.4f, width, arrow * 0.4f},
             textColor(w), 0);
    }
    if (!(w.state & kWidgetOpen)) return;
    std::string_view options = source.str(w.options);
    Rect row{r.x, r.y + r.height + 2, r.width, r.height};
    // An empty list adds no rows, and a trailing newline adds no blank one, but an empty line in
    // the middle still takes a row and an index.
    for (int index = 0; !options.empty(); ++index) {
        std::size_t newline = options.find('\n');
        std::string_view option = options.substr(0, newline);
        bool last = newline == std::string_view::npos;
        rect(out, w.canvas, row,
             index == w.selected ? lighter(w.tint, 0.25f) : darker(w.tint, 0.25f), 0);
        label(out, w, {row.x + 8, row.y, row.width - 16, row.height}, option, HAlign::Left);
        row.y += row.height;
        // Without this break, npos + 1 would wrap to 0, nothing would be removed and the last
        // option would repeat forever.
        if (last) break;
        options.remove_prefix(newline + 1);
    }
}

}  // namespace

// Moves each channel the fraction `t` of its way to 1, so 0.2 with t = 0.25 becomes 0.4; alpha is
// kept.
Color lighter(Color c, float t) {
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Color darker(Color c, float t) { return {c.r * (1 - t), c.g * (1 - t), c.b * (1 - t), c.a}; }

void expandWidget(const UiWidget& widget, const RenderList& source, RenderList& out) {
    switch (widget.kind) {
        case WidgetKind::Button:
            button(widget, source.str(widget.label), out);
            break;
        case WidgetKind::Slider:
            slider(widget, out);
            break;
        case WidgetKind::Toggle:
            toggle(widget, source.str(widget.label), out);
            break;
        case WidgetKind::Dropdown:
            dropdown(widget, source, out);
            break;
    }
}

}  // namespace engine
