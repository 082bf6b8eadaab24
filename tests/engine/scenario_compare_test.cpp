// How scenario checks compare numbers: within a tolerance, but infinities and NaN only equal
// themselves (a relative tolerance scaled by infinity would pass every check).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scenario/compare.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

struct Case {
    double a, b;
    bool equal;
};

TEST(ScenarioCompare, NumbersAreEqualWithinTheToleranceAndNonFiniteOnlyToThemselves) {
    const Case cases[] = {
        {1.0, 1.00005, true}, {1.0, 1.001, false}, {1e6, 1e6 + 50, true}, {kInf, kInf, true},
        {kInf, 5, false},     {5, kInf, false},    {kInf, -kInf, false},  {-kInf, 1e308, false},
        {kNaN, kNaN, true},   {kNaN, 0, false},    {kNaN, kInf, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::scenario::nearlyEqual(c.a, c.b), c.equal) << c.a << " vs " << c.b;
}

}  // namespace
