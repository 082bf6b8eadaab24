// The UI: layout of rectangles, the controls' values and events, and pointer delivery through
// stacked canvases, world canvases and touch areas.
#include "engine/ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/object.h"
#include "test_support.h"

namespace {

// Records what the UI calls on it.
class UiProbe : public engine::Behaviour {
public:
    // Each list gains one entry per call, in call order, so comparing a whole list catches a
    // missing, a surplus and a misordered notification alike.
    std::vector<std::string> clicks;
    std::vector<float> values;
    std::vector<bool> flags;
    std::vector<int> indices;
    void Clicked(std::string who) { clicks.push_back(std::move(who)); }
    void Value(float v) { values.push_back(v); }
    void Flag(bool on) { flags.push_back(on); }
    void Index(int i) { indices.push_back(i); }
    // The names given here are the ones the scene text uses in its "method" fields, so renaming
    // one means changing the matching call(...) arguments too.
    static void describe(engine::TypeBuilder<UiProbe>& t) {
        t.method("Clicked", &UiProbe::Clicked);
        t.method("Value", &UiProbe::Value);
        t.method("Flag", &UiProbe::Flag);
        t.method("Index", &UiProbe::Index);
    }
};
ENGINE_COMPONENT(UiProbe);

// Builds the event binding a control carries in the scene text: a list with one target, the probe
// at /Probe. With an empty arg the "arg" key is left out, and the method then receives the
// control's own new value, as the slider, toggle and dropdown tests rely on. Text is pasted in
// unescaped, so arguments must hold no quotes or backslashes.
std::string call(const char* method, const std::string& arg = "") {
    return std::string(R"([{"target": "/Probe", "component": "UiProbe", "method": ")") + method +
           "\"" + (arg.empty() ? "" : ", \"arg\": \"" + arg + "\"") + "}]";
}

// A UI object at a fixed pixel rectangle of its canvas.
std::string at(int x, int y, int w, int h) {
    // Both anchors sit on the parent's top-left corner, which turns the offsets into plain pixel
    // positions: at(300, 0, 100, 30) gives offsetMin [300, 0] and offsetMax [400, 30].
    return R"({"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMin": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(], "offsetMax": [)" +
           std::to_string(x + w) + ", " + std::to_string(y + h) + "]}";
}

// A button of 100 x 40 pixels that reports its own name when clicked, so the probe's list tells
// which of several buttons fired. button("B", 200, 0) covers x from 200 to 300 and y from 0 to 40.
std::string button(const std::string& name, int x, int y, bool interactable = true) {
    return R"({"name": ")" + name + R"(", "components": [)" + at(x, y, 100, 40) +
           R"(, {"type": "Button", "interactable": )" + (interactable ? "true" : "false") +
           R"(, "onClick": )" + call("Clicked", name) + "}]}";
}

// Puts the probe at the root, where call() and probe() look for it by path. The objects are pasted
// in after a comma, so the argument must be at least one object, several being separated by commas
// and without enclosing brackets.
std::string scene(const std::string& objects) {
    return R"({"objects": [{"name": "Probe", "components": [{"type": "UiProbe"}]}, )" + objects +
           "]}";
}

// The canvas name becomes the first part of its children's paths, as in /UI/Volume. Children are
// given as a comma-separated list, and unlike in scene() the list may be empty.
std::string screenCanvas(const std::string& name, int sortOrder, const std::string& children,
                         bool receivesPointer = true) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "Canvas", "sortOrder": )" +
           std::to_string(sortOrder) + R"(, "receivesPointer": )" +
           (receivesPointer ? "true" : "false") + R"(}], "children": [)" + children + "]}";
}

// Sets the pointer's state and runs one frame. The argument is whether the pointer is held, not an
// event: a press or a release is the difference between two successive calls, so each stage of a
// gesture needs its own call.
void pointer(engine::Engine& e, engine::Vec2 p, bool held) {
    e.input().setPointer(p, held);
    e.step(1.0f / 60);
}

// Takes two frames, one with the pointer down and one with it up at the same place, since a click
// is completed by the release.
void clickAt(engine::Engine& e, engine::Vec2 p) {
    pointer(e, p, true);
    pointer(e, p, false);
}

// Needs a scene built by scene() to be loaded already; the result of the path lookup is used
// unchecked.
UiProbe& probe(engine::Engine& e) { return *e.findPath("/Probe")->getComponent<UiProbe>(); }

// Places one item inside a fixed panel, moves and scales it through its transform, and compares
// the resolved rectangle. The second case names no anchors and so also pins their defaults, which
// stretch over the parent: x is 100 + 10 = 110 and the width 400 - 10 - 30 = 360.
TEST(UiLayout, AnchorsOffsetsPivotAndTransformResolveToPixels) {
    struct Case {
        const char* name;
        const char* rect;  // the UIRect fields
        engine::Vec3 position, scale;
        // In pixels of the canvas, not relative to the panel, so the panel's own corner (100, 50)
        // is part of every expected position.
        engine::Rect expected;
    };
    // The parent panel is 400 x 200 at (100, 50) on the 800 x 500 screen.
    const Case cases[] = {
        {"stretched over the parent",
         R"("anchorMin": [0, 0], "anchorMax": [1, 1])",
         {},
         {1, 1, 1},
         {100, 50, 400, 200}},
        {"inset by offsets",
         R"("offsetMin": [10, 20], "offsetMax": [-30, -40])",
         {},
         {1, 1, 1},
         {110, 70, 360, 140}},
        {"right half",
         R"("anchorMin": [0.5, 0], "anchorMax": [1, 1])",
         {},
         {1, 1, 1},
         {300, 50, 200, 200}},
        {"fixed size at the bottom-right corner",
         R"("anchorMin": [1, 1], "anchorMax": [1, 1], "offsetMin": [-50, -20], "offsetMax": [0, 0])",
         {},
         {1, 1, 1},
         {450, 230, 50, 20}},
        {"moved by the transform, in pixels with y down",
         R"("anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMax": [40, 40])",
         {5, 7, 0},
         {1, 1, 1},
         {105, 57, 40, 40}},
        {"scaled about a top-left pivot",
         R"("anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMax": [40, 40], "pivot": [0, 0])",
         {},
         {2, 0.5f, 1},
         {100, 50, 80, 20}},
        {"scaled about the centre",
         R"("anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMax": [40, 40])",
         {},
         {2, 2, 1},
         {80, 30, 80, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempEngine te;
        ASSERT_TRUE(
            test::loadScene(te.engine(), scene(screenCanvas("UI", 0,
                                                            R"(
            {"name": "Panel", "components": [)" + at(100, 50, 400, 200) +
                                                                R"(],
             "children": [{"name": "Item", "components": [{"type": "UIRect", )" +
                                                                std::string(c.rect) + "}]}]}"))));
        engine::GameObject* item = te.engine().findPath("/UI/Panel/Item");
        // The transform is applied on top of the anchored rectangle. Scaling by 2 about the centre
        // keeps (120, 70) in place, so the 40 x 40 item at (100, 50) becomes 80 x 80 at (80, 30);
        // with the pivot at [0, 0] the corner (100, 50) stays put instead.
        item->transform().setLocalPosition(c.position);
        item->transform().setLocalScale(c.scale);
        // No frame is run between the change of the transform and this call, so the rectangle has
        // to be worked out from the current values and not from an earlier layout.
        const engine::Rect r = engine::uiRectOf(*item);
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.width, c.expected.width);
        EXPECT_FLOAT_EQ(r.height, c.expected.height);
    }
}

// The notification depends on the value after clamping and rounding, not on the one passed in:
// with whole numbers 2.3 becomes 2, which the slider already holds, so nothing is sent, while 99
// becomes 5 and is sent as 5.
TEST(UiSlider, SetValueClampsRoundsAndNotifiesOnlyOnChange) {
    struct Case {
        bool wholeNumbers;
        float set;
        float expected;
        bool notified;
    };
    // Each case starts from the slider's value 2 in [0, 5].
    const Case cases[] = {
        {false, 3.25f, 3.25f, true}, {false, 9, 5, true},   {false, -1, 0, true},
        {false, 2, 2, false},        {true, 3.4f, 3, true}, {true, 3.6f, 4, true},
        {true, 2.3f, 2, false},      {true, 99, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.set) + (c.wholeNumbers ? " whole" : ""));
        test::TempEngine te;
        // The slider gets no rectangle in the scene text and no pointer is moved; the value
        // changes through setValue alone.
        ASSERT_TRUE(test::loadScene(
            te.engine(),
            scene(screenCanvas("UI", 0,
                               R"({"name": "Volume", "components": [{"type": "Slider",
                "minValue": 0, "maxValue": 5, "value": 2, "wholeNumbers": )" +
                                   std::string(c.wholeNumbers ? "true" : "false") +
                                   R"(, "onValueChanged": )" + call("Value") + "}]}"))));
        auto* slider = te.engine().findPath("/UI/Volume")->getComponent<engine::Slider>();
        slider->setValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expected);
        // The list must hold one entry or none, so this also shows that loading the slider with
        // its value of 2 sends no notification.
        EXPECT_EQ(probe(te.engine()).values,
                  c.notified ? std::vector<float>{c.expected} : std::vector<float>{});
    }
}

// The value 7 in the file lies above the maximum of 2 and is brought into range on loading. The
// probe's list at the end starts with the first dragged value, so that correction is not reported
// as a change.
TEST(UiSlider, ValueFromTheFileIsKeptInRangeAndDraggingFollowsThePointer) {
    test::TempEngine te;
    ASSERT_TRUE(
        test::loadScene(te.engine(), scene(screenCanvas("UI", 0,
                                                        R"({"name": "Station", "components": [)" +
                                                            at(100, 100, 200, 20) + R"(,
            {"type": "Slider", "minValue": 0, "maxValue": 2, "value": 7, "wholeNumbers": true,
             "onValueChanged": )" + call("Value") + "}]}"))));
    auto* slider = te.engine().findPath("/UI/Station")->getComponent<engine::Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 2);
    // The press has to land on the slider, which covers x from 100 to 300 and y from 100 to 120.
    // From then on the drag belongs to it, and the third position still sets the value although it
    // lies outside in both directions.
    pointer(te.engine(), {110, 110}, true);  // near the left end: 0
    pointer(te.engine(), {190, 110}, true);  // the middle: 0.8 rounds to 1
    pointer(te.engine(), {900, 300}, true);  // far off to the right: the maximum
    // Letting go where the pointer already was leaves the value at 2 and must add no fourth entry.
    pointer(te.engine(), {900, 300}, false);
    EXPECT_EQ(probe(te.engine()).values, (std::vector<float>{0, 1, 2}));
}

// Button A covers x from 0 to 100 and B from 200 to 300, both with y from 0 to 40. The three
// gestures run on one engine, so the later checks compare against the clicks gathered so far.
TEST(UiButton, AClickNeedsDownAndUpOnTheSameButton) {
    test::TempEngine te;
    ASSERT_TRUE(test::loadScene(
        te.engine(), scene(screenCanvas("UI", 0, button("A", 0, 0) + ", " + button("B", 200, 0)))));
    engine::Engine& e = te.engine();
    pointer(e, {10, 10}, true);    // down on A
    pointer(e, {210, 10}, false);  // up on B
    EXPECT_TRUE(probe(e).clicks.empty());

    pointer(e, {10, 10}, true);
    EXPECT_TRUE(probe(e).clicks.empty()) << "pressing alone is no click";
    // The point (400, 400) is on neither button. Leaving does not cancel the press; what counts is
    // that the release happens on the button that took it.
    pointer(e, {400, 400}, true);  // wander off and back while held
    pointer(e, {20, 20}, true);
    pointer(e, {20, 20}, false);
    EXPECT_EQ(probe(e).clicks, std::vector<std::string>{"A"});

    // A release over B without a press on B must not count, so the list still holds the single
    // click from the gesture before.
    pointer(e, {500, 300}, true);  // down on nothing, up on B
    pointer(e, {210, 10}, false);
    EXPECT_EQ(probe(e).clicks, std::vector<std::string>{"A"});
}

// Both buttons fill the same rectangle, and "Locked" comes later among the siblings, so it lies in
// front. An empty click list therefore shows two things: the locked button did not fire, and the
// pointer did not fall through to "Under".
TEST(UiButton, NonInteractableButtonIgnoresPointerAndCodeButStillCoversWhatIsBehind) {
    test::TempEngine te;
    ASSERT_TRUE(test::loadScene(
        te.engine(), scene(screenCanvas(
                         "UI", 0, button("Under", 0, 0) + ", " + button("Locked", 0, 0, false)))));
    engine::Engine& e = te.engine();
    auto* locked = e.findPath("/UI/Locked")->getComponent<engine::Button>();
    clickAt(e, {10, 10});
    // click() is the way code presses a button; its result tells whether the press was accepted,
    // and it obeys the same interactable flag as the pointer.
    EXPECT_FALSE(locked->click());
    EXPECT_TRUE(probe(e).clicks.empty());
    EXPECT_EQ(locked->stateColor(), locked->disabledColor);

    // The flag takes effect without reloading. One entry then comes from the pointer and one from
    // click(), hence "Locked" twice.
    locked->interactable = true;
    clickAt(e, {10, 10});
    EXPECT_TRUE(locked->click());
    EXPECT_EQ(probe(e).clicks, (std::vector<std::string>{"Locked", "Locked"}));
}

// Each case lays one canvas against another of sort order 0 that holds the button "Back" and
// clicks a point both could claim. An empty expected list means that the front canvas swallowed
// the click, which differs from letting it through to "Back".
TEST(UiButton, OnlyTheTopmostCanvasUnderThePointerIsHit) {
    struct Case {
        const char* name;
        std::string front;  // the canvas drawn over the one holding the button "Back"
        std::vector<std::string> clicks;
    };
    // The two panels are given no rectangle of their own, yet the opaque one is expected to cover
    // the click point. Turning off raycastTarget opens a single graphic, while receivesPointer set
    // to false takes the whole canvas out, its button included.
    const Case cases[] = {
        {"a button on a higher canvas", screenCanvas("Front", 5, button("Front", 0, 0)), {"Front"}},
        {"a panel on a higher canvas",
         screenCanvas("Front", 5, R"({"name": "Panel", "components": [{"type": "Image"}]})"),
         {}},
        {"a panel that lets the pointer through",
         screenCanvas(
             "Front", 5,
             R"({"name": "Panel", "components": [{"type": "Image", "raycastTarget": false}]})"),
         {"Back"}},
        {"a canvas that receives no pointer",
         screenCanvas("Front", 5, button("Front", 0, 0), false),
         {"Back"}},
        {"a button on a lower canvas", screenCanvas("Front", -5, button("Front", 0, 0)), {"Back"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempEngine te;
        // The covering canvas comes first in the file: the sort order, not the file, decides.
        ASSERT_TRUE(test::loadScene(
            te.engine(),
            scene(c.front + ", " + screenCanvas("BackCanvas", 0, button("Back", 0, 0)))));
        // The middle of the 100 x 40 buttons, well away from their edges.
        clickAt(te.engine(), {50, 20});
        EXPECT_EQ(probe(te.engine()).clicks, c.clicks);
    }
}

// The label is a raycast target lying over its parent, so it is what the pointer finds first. It
// has no handler for a click, and the press has to travel up the hierarchy to the button on "Go".
TEST(UiButton, ChildTextPassesThePressToItsButton) {
    test::TempEngine te;
    ASSERT_TRUE(test::loadScene(te.engine(), scene(screenCanvas("UI", 0,
                                                                R"(
        {"name": "Go", "components": [)" + at(0, 0, 100, 40) + R"(,
           {"type": "Image"}, {"type": "Button", "onClick": )" + call("Clicked", "Go") +
                                                                    R"(}],
         "children": [{"name": "Label", "components": [
           {"type": "Text", "text": "Go", "raycastTarget": true}]}]})"))));
    clickAt(te.engine(), {50, 20});
    EXPECT_EQ(probe(te.engine()).clicks, std::vector<std::string>{"Go"});
}

TEST(UiToggleAndDropdown, ClicksChangeTheirValues) {
    test::TempEngine te;
    ASSERT_TRUE(test::loadScene(te.engine(), scene(screenCanvas("UI", 0, R"(
        {"name": "Food", "components": [)" + at(0, 0, 100, 40) + R"(,
           {"type": "Toggle", "onValueChanged": )" + call("Flag") + R"(}]},
        {"name": "Resolution", "components": [)" + at(300, 0, 100, 30) + R"(,
           {"type": "Dropdown", "options": ["800x500", "1600x1000", "2400x1500"],
            "onValueChanged": )" + call("Index") + R"(}]},
        )" + button("Under", 300, 60)))));
    engine::Engine& e = te.engine();
    auto* toggle = e.findPath("/UI/Food")->getComponent<engine::Toggle>();
    auto* dropdown = e.findPath("/UI/Resolution")->getComponent<engine::Dropdown>();

    // The toggle names no starting value in the scene and begins switched off, so two clicks
    // report true and then false.
    clickAt(e, {10, 10});
    clickAt(e, {10, 10});
    EXPECT_EQ(probe(e).flags, (std::vector<bool>{true, false}));
    EXPECT_FALSE(toggle->isOn());

    // The first click on the closed dropdown opens the list and chooses nothing; the choice takes
    // a second click on an option.
    clickAt(e, {310, 10});
    ASSERT_TRUE(dropdown->isOpen());
    // "Under" covers y from 60 to 100, so this point is on it as well as on the third option. The
    // index reported is 2 because options are counted from 0.
    clickAt(e, {310, 95});  // the third option lies over the button "Under"
    EXPECT_FALSE(dropdown->isOpen());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(probe(e).indices, std::vector<int>{2});
    EXPECT_TRUE(probe(e).clicks.empty()) << "the open list covers what lies below it";

    // Opened once more, the list is dismissed by a click outside it, which must leave both the
    // value and the probe's list as they were.
    clickAt(e, {310, 10});
    clickAt(e, {700, 400});  // elsewhere: closes without choosing
    EXPECT_FALSE(dropdown->isOpen());
    EXPECT_EQ(probe(e).indices, std::vector<int>{2});

    // Of three options the last index is 2, so 7 is clamped to the value already held, and as with
    // the slider no change is reported.
    dropdown->setValue(7);
    EXPECT_EQ(dropdown->value(), 2) << "clamped to the last option: unchanged";
    EXPECT_EQ(probe(e).indices, std::vector<int>{2});
}

// The touch area knows of the press in the frame in which it happens, while the input button it
// drives follows one frame later. The steps below must therefore stay one frame apart: touch,
// button down, button held, button up.
TEST(UiTouchReceiver, HoldsItsInputButtonWhilePressed) {
    test::TempEngine te;
    ASSERT_TRUE(test::loadScene(te.engine(), scene(screenCanvas("UI", 0, R"(
        {"name": "Stamp", "components": [)" + at(700, 400, 80, 80) + R"(,
           {"type": "TouchReceiver", "inputButton": "stamp"}]})"))));
    engine::Engine& e = te.engine();
    auto* touch = e.findPath("/UI/Stamp")->getComponent<engine::TouchReceiver>();
    pointer(e, {740, 440}, true);
    EXPECT_TRUE(touch->pointerWentDown());
    EXPECT_TRUE(touch->held());
    pointer(e, {740, 440}, true);
    EXPECT_TRUE(e.input().buttonDown("stamp")) << "seen by the game in the frame after the touch";
    EXPECT_FALSE(touch->pointerWentDown());
    // By the third frame the press is no longer new, so the button reads as held but not as just
    // pressed.
    pointer(e, {740, 440}, true);
    EXPECT_TRUE(e.input().button("stamp"));
    EXPECT_FALSE(e.input().buttonDown("stamp"));

    // Hiding the area while it is held lets the button go.
    e.findPath("/UI/Stamp")->setActive(false);
    // The pointer is still held at this point, so the button's release can come from hiding the
    // object alone and not from lifting the finger.
    e.step(1.0f / 60);
    EXPECT_TRUE(e.input().buttonUp("stamp"));
    EXPECT_FALSE(touch->held());
}

// The canvas measures 200 x 0.01 = 2 by 1 units and is centred on the camera's axis, so the middle
// of the 800 x 500 screen falls on its middle pixel.
TEST(UiWorldCanvas, IsHitThroughTheActiveCamera) {
    test::TempEngine te;
    // A 200 x 100 pixel document, 0.01 units per pixel, 5 units in front of the camera.
    ASSERT_TRUE(test::loadScene(te.engine(), scene(R"(
        {"name": "Eye", "components": [{"type": "Camera"}]},
        {"name": "Paper", "position": [0, 0, 5], "components": [
           {"type": "Canvas", "space": "World", "pixelSize": [200, 100], "unitsPerPixel": 0.01}],
         "children": [)" + button("Sign", 100, 50) +
                                                   "]}")));
    engine::Engine& e = te.engine();
    // The button spans (100, 50) to (200, 90), so the click meets its top-left corner, which is
    // expected to count as inside.
    clickAt(e, {400, 250});  // the centre of the screen is the canvas's centre, (100, 50)
    EXPECT_EQ(probe(e).clicks, std::vector<std::string>{"Sign"});

    // Asks the UI system directly, to check the pixel on the canvas and not just that something
    // was hit. The tolerance allows for rounding on the way through the camera.
    auto hit = e.service<engine::UISystem>().hitTest({400, 250});
    EXPECT_NEAR(hit.pixel.x, 100, 1e-3);
    EXPECT_NEAR(hit.pixel.y, 50, 1e-3);

    // The canvas is still on the camera's axis, but at a negative distance. The list keeps its one
    // earlier entry, so a plane behind the camera must not be hit.
    e.findPath("/Paper")->transform().setPosition({0, 0, -5});  // now behind the camera
    clickAt(e, {400, 250});
    EXPECT_EQ(probe(e).clicks, std::vector<std::string>{"Sign"});
}

}  // namespace
