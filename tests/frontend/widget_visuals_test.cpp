/*
 * Each test passes a single widget to expandWidget and inspects the plain rectangles and texts
 * that come out; all of it is compiled only when the frontend is built. The expand helper puts the
 * widget's strings in a source list, runs the expansion and returns the output list. The button
 * test finds parts by geometry, through the queries of Expanded. The slider and dropdown tests
 * read parts by position in the lists, so they also depend on the order in which parts are
 * emitted.
 */
#if STAVROSKA_HAS_FRONTEND
#include "engine/frontend/widget_visuals.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Expanded {
    RenderList parts;
    // The rectangle drawn exactly over the widget's own rect (its face), if any.
    const UiRect* face(const Rect& r) const {
        // The last match wins, so of several rectangles with this position and width the one
        // emitted last is returned. Height is not compared.
        const UiRect* found = nullptr;
        for (const UiRect& rect : parts.rects)
            if (rect.rect.x == r.x && rect.rect.y == r.y && rect.rect.width == r.width)
                found = &rect;
        return found;
    }
    bool hasRingAround(const Rect& r) const {
        for (const UiRect& rect : parts.rects)
            if (rect.rect.x < r.x && rect.rect.width > r.width) return true;
        return false;
    }
};

Expanded expand(UiWidget w, std::string_view label = "OK", std::string_view options = "") {
    Expanded e;
    RenderList source;
    // The strings are interned in the same list that goes to expandWidget with the widget. That
    // list is gone on return, and the tests read texts through parts.str, so the output has to
    // hold its own text.
    w.label = source.intern(label);
    w.options = source.intern(options);
    expandWidget(w, source, e.parts);
    return e;
}

float brightness(Color c) { return c.r + c.g + c.b; }

TEST(WidgetVisuals, ButtonsShowHoverPressAndFocus) {
    UiWidget button;
    button.rect = {10, 10, 100, 30};
    Expanded normal = expand(button);
    button.state = kWidgetHovered;
    Expanded hovered = expand(button);
    button.state = kWidgetPressed | kWidgetFocused;
    Expanded pressed = expand(button);
    button.state = kWidgetDisabled | kWidgetFocused;
    Expanded disabled = expand(button);

    ASSERT_NE(normal.face(button.rect), nullptr);
    EXPECT_GT(brightness(hovered.face(button.rect)->color),
              brightness(normal.face(button.rect)->color));
    Rect sunk = button.rect;
    sunk.y += 1;  // a pressed button moves down by a pixel
    ASSERT_NE(pressed.face(sunk), nullptr);
    EXPECT_LT(brightness(pressed.face(sunk)->color), brightness(normal.face(button.rect)->color));
    EXPECT_FALSE(normal.hasRingAround(button.rect));
    EXPECT_TRUE(pressed.hasRingAround(button.rect));
    EXPECT_FALSE(disabled.hasRingAround(button.rect));  // a disabled control cannot take focus
    ASSERT_EQ(normal.parts.texts.size(), 1u);
    EXPECT_EQ(normal.parts.str(normal.parts.texts[0].text), "OK");
}

TEST(WidgetVisuals, SliderKnobFollowsTheValueAndIsClamped) {
    UiWidget slider;
    slider.kind = WidgetKind::Slider;
    slider.rect = {0, 0, 200, 20};
    // Reads the last rectangle, so the knob must be emitted last. At value 1 its x is 180, 20
    // short of the 200 wide slider; 0.5 gives half of that, and 7 gives the same as 1.
    auto knobX = [&](float value) {
        slider.value = value;
        return expand(slider).parts.rects.back().rect.x;
    };
    EXPECT_FLOAT_EQ(knobX(0), 0);
    EXPECT_FLOAT_EQ(knobX(1), 180);
    EXPECT_FLOAT_EQ(knobX(0.5f), 90);
    EXPECT_FLOAT_EQ(knobX(7), 180);
}

TEST(WidgetVisuals, OpenDropDownListsEachOption) {
    UiWidget dropdown;
    dropdown.kind = WidgetKind::Dropdown;
    dropdown.rect = {0, 0, 150, 30};
    Expanded closed = expand(dropdown, "English", "English\n简体中文\nРусский");
    dropdown.state = kWidgetOpen;
    dropdown.selected = 1;
    Expanded open = expand(dropdown, "English", "English\n简体中文\nРусский");
    ASSERT_EQ(closed.parts.texts.size(), 1u);
    // One text for the closed control plus three rows makes four, so index 1 is the first option
    // and indexes 2 and 3 are the second and third.
    ASSERT_EQ(open.parts.texts.size(), 4u);
    EXPECT_EQ(open.parts.str(open.parts.texts[2].text), "简体中文");
    EXPECT_EQ(open.parts.str(open.parts.texts[3].text), "Русский");
    EXPECT_GT(open.parts.texts[3].box.y, open.parts.texts[2].box.y);
    EXPECT_EQ(expand(dropdown, "x", "").parts.texts.size(), 1u);  // no options, no rows
}

}  // namespace
}  // namespace engine
#endif
