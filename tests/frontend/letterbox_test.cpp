/*
 * Checks the geometry that places an 800 x 500 layout inside a window of another shape. The first
 * tests pin down the centred box that letterbox returns and the mapping of window points back to
 * layout pixels through toTarget. The later ones widen that box with viewArea to suit a camera's
 * aspect, then follow a ray from a layout pixel through the drawing matrices and back, so that
 * picking and drawing are held to one mapping.
 */
#if STAVROSKA_HAS_FRONTEND
#include "engine/frontend/letterbox.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/frontend/mesh_pass.h"
#include "engine/object.h"
#include "engine/render.h"
#include "test_support.h"

namespace engine {
namespace {

struct LetterboxCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the list and hold
    // no spaces or punctuation.
    const char* name;
    int width, height;
    Rect expected;
};

class LetterboxCases : public testing::TestWithParam<LetterboxCase> {};

TEST_P(LetterboxCases, FitsTheTargetKeepingItsShape) {
    const LetterboxCase& c = GetParam();
    Rect r = letterbox(c.width, c.height);
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);
}

// The smaller of the two window-to-layout ratios sets the scale, and the rest is split into equal
// bars. For 2400 x 1080 the ratios are 3 and 2.16, so the box is 1728 x 1080 with (2400 - 1728) /
// 2 = 336 on each side. A window of no size must give an empty box.
INSTANTIATE_TEST_SUITE_P(
    Windows, LetterboxCases,
    testing::Values(LetterboxCase{"Exact", 800, 500, {0, 0, 800, 500}},
                    LetterboxCase{"DoubleSize", 1600, 1000, {0, 0, 1600, 1000}},
                    LetterboxCase{"WideBarsLeftRight", 1920, 1000, {160, 0, 1600, 1000}},
                    LetterboxCase{"TallBarsTopBottom", 800, 700, {0, 100, 800, 500}},
                    LetterboxCase{"Phone", 2400, 1080, {336, 0, 1728, 1080}},
                    LetterboxCase{"Minimised", 0, 0, {0, 0, 0, 0}}),
    [](const testing::TestParamInfo<LetterboxCase>& info) { return std::string(info.param.name); });

TEST(Letterbox, WindowPointsMapToTargetPixels) {
    Rect box = letterbox(1920, 1000);
    Vec2 topLeft = toTarget(box, {160, 0});
    Vec2 centre = toTarget(box, {960, 500});
    // The box starts at x = 160 with scale 2, so this gives (10 - 160) / 2 = -75; the result is
    // not clamped to the target.
    Vec2 onBar = toTarget(box, {10, 500});
    EXPECT_FLOAT_EQ(topLeft.x, 0);
    EXPECT_FLOAT_EQ(topLeft.y, 0);
    EXPECT_FLOAT_EQ(centre.x, 400);
    EXPECT_FLOAT_EQ(centre.y, 250);
    EXPECT_LT(onBar.x, 0);  // on the bar: outside the target, so no control there reacts
}

// A camera of the window's own aspect fills the window; one of the layout's aspect (or none
// given) keeps to the layout area; any other covers the layout area and reaches past it.
TEST(Letterbox, TheViewAreaCoversTheLayoutAreaInTheCamerasAspect) {
    struct Case {
        const char* what;
        int width, height;
        float aspect;
        Rect expected;
    };
    // One side of the layout area is kept and the other grows about its centre. At 1280 x 800 with
    // aspect 2 the height stays 800, the width becomes 1600 and x is (1280 - 1600) / 2 = -160,
    // outside the window.
    const Case cases[] = {
        {"no aspect: the layout area", 1920, 1080, 0, {96, 0, 1728, 1080}},
        {"the layout's aspect", 1600, 1000, 1.6f, {0, 0, 1600, 1000}},
        {"a wide window's own", 1920, 1080, 1920.0f / 1080, {0, 0, 1920, 1080}},
        {"a tall window's own", 1000, 1000, 1, {0, 0, 1000, 1000}},
        {"wider than the window", 1280, 800, 2, {-160, 0, 1600, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rect r = viewArea(letterbox(c.width, c.height), c.aspect);
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.width, c.expected.width);
        EXPECT_FLOAT_EQ(r.height, c.expected.height);
    }
}

// The ray the game casts through a layout pixel (the desk's pointer, a click on a world
// canvas) must hit what the renderer draws under that pixel, whatever the camera's aspect.
TEST(Letterbox, ARayThroughALayoutPixelHitsWhatTheRendererDrawsThere) {
    test::TempEngine env;
    Engine& e = env.engine();
    ASSERT_TRUE(test::loadScene(e, R"({ "scene": "S", "objects": [ { "name": "Eye",
        "position": [1, 2, 3], "rotation": [10, 30, 0],
        "components": [ { "type": "Camera", "fieldOfView": 64 } ] } ] })"));
    Camera* camera = e.findPath("/Eye")->getComponent<Camera>();
    struct Case {
        int width, height;
        float aspect;
    };
    const Case cases[] = {{800, 500, 0},
                          {1920, 1080, 1920.0f / 1080},
                          {1000, 1000, 1},
                          {1280, 1024, 1280.0f / 1024},
                          {2400, 1080, 2400.0f / 1080}};
    // The centre alone would pass with a wrong scale or a flipped axis, so corners and lopsided
    // points are included.
    const Vec2 pixels[] = {{0, 0}, {400, 250}, {800, 500}, {123, 456}, {790, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // The ray comes from the camera while the matrices come from the view below, so both need
        // the same aspect.
        camera->aspect = c.aspect;
        const Rect area = letterbox(c.width, c.height);
        const Rect view = viewArea(area, c.aspect);
        CameraView drawn;
        drawn.position = camera->transform().position();
        drawn.rotation = camera->transform().rotation();
        drawn.fovY = camera->fieldOfView;
        drawn.aspect = camera->aspect;
        const Mat4 toClip = cameraMatrices(drawn, view.width / view.height).viewProjection;
        for (Vec2 pixel : pixels) {
            SCOPED_TRACE(std::to_string(pixel.x) + ", " + std::to_string(pixel.y));
            const Vec3 ndc = toClip.transformPoint(camera->screenPointToRay(pixel).at(7));
            // Normalised coordinates run from -1 to 1 with y upwards, whereas window y runs
            // downwards, hence 1 - ndc.y.
            const Vec2 inWindow{view.x + (ndc.x + 1) * 0.5f * view.width,
                                view.y + (1 - ndc.y) * 0.5f * view.height};
            const Vec2 back = toTarget(area, inWindow);
            EXPECT_NEAR(back.x, pixel.x, 0.5f);
            EXPECT_NEAR(back.y, pixel.y, 0.5f);
        }
    }
}

}  // namespace
}  // namespace engine
#endif
