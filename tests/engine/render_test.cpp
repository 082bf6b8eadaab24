// Cameras, and the draw list built from the scene: which meshes, where, and the UI in order.
#include "engine/render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/scene_render.h"
#include "engine/ui.h"
#include "test_support.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Gives the unsigned angle in degrees, from 0 to 180, so callers that care about the side add a
// dot product sign check. The clamp matters because rounding can push the dot of two unit vectors
// just past 1, where acos returns NaN.
float angleBetween(Vec3 a, Vec3 b) {
    return std::acos(engine::clamp(engine::dot(a.normalized(), b.normalized()), -1, 1)) *
           engine::kRadToDeg;
}

TEST(Camera, RaysLeaveThroughTheirPixels) {
    test::TempEngine te;
    ASSERT_TRUE(test::loadScene(te.engine(), R"({"objects": [{"name": "Eye",
        "position": [1, 2, 3], "rotation": [20, 130, 0],
        "components": [{"type": "Camera", "fieldOfView": 50, "nearClip": 0.5}]}]})"));
    auto* camera = te.engine().findPath("/Eye")->getComponent<engine::Camera>();
    const engine::Transform& t = camera->transform();

    // The screen is 800 by 500 with y growing downwards, so (400, 250) is its middle. Rays start
    // on the near plane, hence an origin 0.5 (nearClip) ahead of the camera and not at it.
    const engine::Ray centre = camera->screenPointToRay({400, 250});
    test::expectNear(centre.direction, t.forward());
    test::expectNear(centre.origin, t.position() + t.forward() * 0.5f);

    // The top and bottom edges lie half the vertical field of view away; the top one is up.
    const engine::Ray top = camera->screenPointToRay({400, 0});
    EXPECT_NEAR(angleBetween(top.direction, t.forward()), 25, 1e-3);
    EXPECT_GT(engine::dot(top.direction, t.up()), 0);
    EXPECT_NEAR(angleBetween(camera->screenPointToRay({400, 500}).direction, t.forward()), 25,
                1e-3);
    // The left edge is wider by the 800 x 500 aspect, and on the left.
    const engine::Ray left = camera->screenPointToRay({0, 250});
    // The aspect scales the tangent of the half angle, not the angle itself: tan 25 is about
    // 0.466, times 1.6 gives 0.746, which is about 36.7 degrees. Multiplying the angle would
    // wrongly give 40.
    const float expected = std::atan(std::tan(25 * engine::kDegToRad) * 1.6f) * engine::kRadToDeg;
    EXPECT_NEAR(angleBetween(left.direction, t.forward()), expected, 1e-3);
    EXPECT_LT(engine::dot(left.direction, t.right()), 0);
}

TEST(Camera, TheActiveCameraIsTheDeepestEnabledOneOnAnActiveObject) {
    test::TempEngine te;
    // Car and Off have greater depths than Desk, but one sits on an inactive object and the other
    // is a disabled component, so neither may win. That leaves Desk at depth 2 ahead of Walk at 0.
    ASSERT_TRUE(test::loadScene(te.engine(), R"({"objects": [
        {"name": "Walk", "components": [{"type": "Camera", "depth": 0}]},
        {"name": "Desk", "components": [{"type": "Camera", "depth": 2}]},
        {"name": "Car", "active": false, "components": [{"type": "Camera", "depth": 5}]},
        {"name": "Off", "components": [{"type": "Camera", "depth": 9, "enabled": false}]}]})"));
    engine::Engine& e = te.engine();
    EXPECT_EQ(engine::Camera::active(e), e.findPath("/Desk")->getComponent<engine::Camera>());
    // Each step removes the current winner in a different way: Desk by its object, then Walk by
    // its component. With no candidate left the result is null.
    e.findPath("/Desk")->setActive(false);
    EXPECT_EQ(engine::Camera::active(e), e.findPath("/Walk")->getComponent<engine::Camera>());
    e.findPath("/Walk")->getComponent<engine::Camera>()->setEnabled(false);
    EXPECT_EQ(engine::Camera::active(e), nullptr);

    engine::RenderList list;
    // Building a list without a usable camera is legal; the list reports it through the flag,
    // which has to be read before the other camera fields mean anything.
    engine::buildRenderList(e, list);
    EXPECT_FALSE(list.camera.active);
}

TEST(RenderList, HoldsOnlyActiveEnabledRenderersWithTheirWorldMatrix) {
    test::TempEngine te;
    ASSERT_TRUE(test::loadScene(te.engine(), R"({"objects": [
        {"name": "Eye", "position": [0, 1.7, -4], "components": [
           {"type": "Camera", "fieldOfView": 70, "clearColor": "#102030"}]},
        {"name": "Sun", "rotation": [50, 30, 0], "components": [
           {"type": "Light", "color": "yellow", "intensity": 0.8}]},
        {"name": "Desk", "position": [2, 0, 1], "rotation": [0, 90, 0], "scale": [2, 1, 1],
         "components": [{"type": "MeshRenderer", "shape": "Box", "color": "red"}],
         "children": [
           {"name": "Lamp", "position": [0, 1, 0.5], "scale": [0.5, 0.5, 0.5],
            "components": [{"type": "MeshRenderer", "shape": "Sphere", "unlit": true,
                            "outline": true, "texture": "props/lamp"}]},
           {"name": "Hidden", "active": false,
            "components": [{"type": "MeshRenderer"}],
            "children": [{"name": "Deep", "components": [{"type": "MeshRenderer"}]}]},
           {"name": "Off", "components": [{"type": "MeshRenderer", "enabled": false}]}]}]})"));
    engine::Engine& e = te.engine();
    engine::RenderList list;
    engine::buildRenderList(e, list);

    // Only Desk and Lamp qualify. Hidden is inactive, Deep is active itself but lies under Hidden,
    // and Off has a disabled renderer. The assertion stops the test before the indexing below
    // could run past the end.
    ASSERT_EQ(list.meshes.size(), 2u);
    EXPECT_EQ(list.meshes[0].shape, engine::Shape::Box);
    EXPECT_EQ(list.meshes[1].shape, engine::Shape::Sphere);
    const engine::Transform& lamp = e.findPath("/Desk/Lamp")->transform();
    // Comparing the origin alone would only prove the translation; the other two points also bring
    // in the rotation and the scales inherited from Desk.
    for (Vec3 p : {Vec3{0, 0, 0}, Vec3{0.5f, 0.5f, 0.5f}, Vec3{-1, 2, 3}})
        test::expectNear(list.meshes[1].model.transformPoint(p), lamp.transformPoint(p));
    // The lamp's 0.5 along its parent's Z turns, with the parent's 90 degrees, into world +X.
    test::expectNear(list.meshes[1].model.transformPoint({0, 0, 0}), {2.5f, 1, 1});
    EXPECT_TRUE(list.meshes[1].unlit);
    EXPECT_TRUE(list.meshes[1].outline);
    // Strings in the list are handles that are read back through list.str. The scene's
    // "props/lamp" has become a full path under the images folder with .png added.
    EXPECT_EQ(list.str(list.meshes[1].image),
              (e.assetDir() / "images" / "props" / "lamp.png").string());
    EXPECT_TRUE(list.meshes[0].image.empty());

    EXPECT_TRUE(list.camera.active);
    test::expectNear(list.camera.position, {0, 1.7f, -4});
    EXPECT_FLOAT_EQ(list.camera.fovY, 70);
    EXPECT_NEAR(list.camera.clearColor.b, 0x30 / 255.0f, 1e-6);
    test::expectNear(list.light.direction, e.findPath("/Sun")->transform().forward());
    EXPECT_FLOAT_EQ(list.light.intensity, 0.8f);

    // Hiding and disabling take effect on the next build; the list starts empty each time.
    e.findPath("/Desk/Lamp")->getComponent<engine::MeshRenderer>()->setEnabled(false);
    // Activating Hidden also brings back Deep, whose own flag was never off. With Lamp gone the
    // count is Desk, Hidden and Deep, so 3; entries kept from the first build would make it 5.
    e.findPath("/Desk/Hidden")->setActive(true);
    engine::buildRenderList(e, list);
    ASSERT_EQ(list.meshes.size(), 3u);
    EXPECT_EQ(list.meshes[0].shape, engine::Shape::Box);
}

TEST(RenderList, ImageNamesThatLeaveTheImageFolderAreRefused) {
    struct Case {
        const char* name;
        bool accepted;
    };
    // An empty path means refusal. Besides parent steps and absolute paths, names with an empty
    // segment, a dot segment or a backslash are turned down.
    const Case cases[] = {{"ui/crosshair", true},
                          {"../secrets", false},
                          {"/etc/passwd", false},
                          {"ui//x", false},
                          {"ui/./x", false},
                          {"a\\b", false},
                          {"", false}};
    test::TempEngine te;
    for (const Case& c : cases)
        EXPECT_EQ(!engine::imageAssetPath(te.engine(), c.name).empty(), c.accepted) << c.name;

    te.engine().log().setEnabled(false);
    ASSERT_TRUE(test::loadScene(te.engine(), R"({"objects": [{"name": "Wall", "components": [
        {"type": "MeshRenderer", "texture": "../../home/x"}]}]})"));
    engine::RenderList list;
    engine::buildRenderList(te.engine(), list);
    // A refused texture costs the mesh only its image: the wall is still in the list and is drawn
    // without one.
    ASSERT_EQ(list.meshes.size(), 1u);
    EXPECT_TRUE(list.meshes[0].image.empty());
}

TEST(RenderList, UiFollowsCanvasOrderAndHierarchyWithResolvedPixels) {
    test::TempEngine te;
    // The canvases are written as Top, Hud, Paper, which is not the expected drawing order, so
    // following file order would fail the test.
    ASSERT_TRUE(test::loadScene(te.engine(), R"({"objects": [
        {"name": "Eye", "components": [{"type": "Camera"}]},
        {"name": "Top", "components": [{"type": "Canvas", "sortOrder": 3}], "children": [
           {"name": "Fade", "components": [{"type": "Image", "color": [0, 0, 0, 0.5]}]}]},
        {"name": "Hud", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
           {"name": "Money", "components": [
              {"type": "UIRect", "anchorMin": [1, 0], "anchorMax": [1, 0],
               "offsetMin": [-200, 10], "offsetMax": [-10, 40]},
              {"type": "Image", "image": "ui/panel"},
              {"type": "Text", "text": "<color=red>5</color>", "alignment": "MiddleRight",
               "fontSize": 18}],
            "children": [
              {"name": "Plain", "components": [{"type": "Text", "text": "x", "richText": false}]},
              {"name": "Gone", "active": false, "components": [{"type": "Image"}]}]},
           {"name": "Choice", "components": [
              {"type": "UIRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "offsetMax": [100, 20]},
              {"type": "Dropdown", "options": ["a", "b"], "value": 1}]},
           {"name": "Ok", "components": [{"type": "Button", "label": "OK", "interactable": false}]}]},
        {"name": "Paper", "position": [0, 0, 2], "components": [
           {"type": "Canvas", "space": "World", "pixelSize": [300, 100], "unitsPerPixel": 0.002}],
         "children": [{"name": "Name", "components": [{"type": "Text", "text": "Olga"}]}]}]})"));
    engine::Engine& e = te.engine();
    // The drop-down has to be open before the build, because the list records its state at that
    // moment and an open one is moved behind its siblings.
    e.findPath("/Hud/Choice")->getComponent<engine::Dropdown>()->show();
    engine::RenderList list;
    engine::buildRenderList(e, list);

    // The world canvas, placed by its object and sized in scene units.
    ASSERT_EQ(list.canvases.size(), 1u);
    // 300 x 100 pixels at 0.002 units each make 0.6 x 0.2 units, so the placement takes (0.5, 0.5)
    // to 0.3 and 0.1 from the object, at its z of 2.
    test::expectNear(list.canvases[0].placement.transformPoint({0.5f, 0.5f, 0}), {0.3f, 0.1f, 2});
    EXPECT_EQ(list.canvases[0].pixelSize, (Vec2{300, 100}));

    // Drawing order: the world canvas's text, then Hud (sort order 1) with its open drop-down
    // last, then Top (3).
    using K = engine::UiKind;
    // In scene terms: Name, Money's image, Money's text, Plain, Ok, Choice, Fade. An object's own
    // components come before its children, the inactive Gone adds nothing, and Choice follows Ok
    // only because it is open.
    const std::vector<K> kinds = {K::Text,   K::Rect,   K::Text, K::Text,
                                  K::Widget, K::Widget, K::Rect};
    ASSERT_EQ(list.ui.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(list.ui[i].kind, kinds[i]) << i;

    // Each ui entry holds a kind and an index into the array for that kind, so the kind decides
    // whether texts, rects or widgets is the one to look in.
    const engine::UiText& onPaper = list.texts[list.ui[0].index];
    // A canvas value is an index into list.canvases; screen UI carries kScreen instead.
    EXPECT_EQ(onPaper.canvas, 0);
    EXPECT_EQ(list.str(onPaper.text), "Olga");

    const engine::UiRect& panel = list.rects[list.ui[1].index];
    EXPECT_EQ(panel.canvas, engine::kScreen);
    // Both anchors sit at the right edge, x = 800, so the offsets -200 and -10 give 600 to 790, a
    // width of 190. Vertically the anchors are at 0, and 10 to 40 gives a height of 30.
    EXPECT_FLOAT_EQ(panel.rect.x, 600);
    EXPECT_FLOAT_EQ(panel.rect.y, 10);
    EXPECT_FLOAT_EQ(panel.rect.width, 190);
    EXPECT_FLOAT_EQ(panel.rect.height, 30);
    EXPECT_EQ(list.str(panel.image), (e.assetDir() / "images" / "ui" / "panel.png").string());

    const engine::UiText& money = list.texts[list.ui[2].index];
    // The markup is stored unparsed next to the richText flag, so whoever draws the text has to
    // split it into runs.
    EXPECT_EQ(list.str(money.text), "<color=red>5</color>");
    EXPECT_TRUE(money.richText);
    EXPECT_EQ(money.hAlign, engine::HAlign::Right);
    EXPECT_EQ(money.vAlign, engine::VAlign::Middle);
    EXPECT_FLOAT_EQ(money.fontSize, 18);
    EXPECT_FLOAT_EQ(money.box.x, 600);
    EXPECT_FALSE(list.texts[list.ui[3].index].richText);

    const engine::UiWidget& ok = list.widgets[list.ui[4].index];
    EXPECT_EQ(ok.kind, engine::WidgetKind::Button);
    EXPECT_EQ(list.str(ok.label), "OK");
    // The state is a set of bits, so flags are tested with a mask and not by equality.
    EXPECT_TRUE(ok.state & engine::kWidgetDisabled);

    const engine::UiWidget& choice = list.widgets[list.ui[5].index];
    EXPECT_EQ(choice.kind, engine::WidgetKind::Dropdown);
    EXPECT_TRUE(choice.state & engine::kWidgetOpen);
    // The label is the option at the zero-based value 1, and the options travel as one string
    // joined by newlines.
    EXPECT_EQ(list.str(choice.label), "b");
    EXPECT_EQ(list.str(choice.options), "a\nb");
    EXPECT_EQ(choice.selected, 1);

    const engine::UiRect& fade = list.rects[list.ui[6].index];
    // Fade has no UIRect of its own and still gets the full 800 pixel width of the screen.
    EXPECT_FLOAT_EQ(fade.rect.width, 800);
    EXPECT_FLOAT_EQ(fade.color.a, 0.5f);
}

}  // namespace
