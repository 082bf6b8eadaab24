#if STAVROSKA_HAS_FRONTEND
#include "engine/frontend/letterbox.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct LetterboxCase {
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
    Vec2 onBar = toTarget(box, {10, 500});
    EXPECT_FLOAT_EQ(topLeft.x, 0);
    EXPECT_FLOAT_EQ(topLeft.y, 0);
    EXPECT_FLOAT_EQ(centre.x, 400);
    EXPECT_FLOAT_EQ(centre.y, 250);
    EXPECT_LT(onBar.x, 0);  // on the bar: outside the target, so no control there reacts
}

}  // namespace
}  // namespace engine
#endif
