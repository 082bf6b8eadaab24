// The game scene's navigation mesh carries the walking player's daily routes: out of the
// bedroom and the house, along the road to the booth, to the bus stops, the newspaper stand and
// the wagering tables. A route that only comes out partial (a wall or a fence drawn across it,
// a source box missing) leaves the autoplayer walking into a wall; one much longer than the
// straight line means the mesh sends it round an obstacle that should not be there.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/nav_agent.h"
#include "engine/navigation.h"
#include "test_support.h"

namespace {

TEST(MainRoutes, EveryDailyRouteIsWalkableAndDirect) {
    test::TempEngine fixture;
    engine::Engine& engine = fixture.engine();
    std::string error;
    ASSERT_TRUE(engine.loadScene("Main", &error)) << error;
    auto mesh = engine.service<engine::NavigationSystem>().mesh();
    ASSERT_TRUE(mesh);

    struct Route {
        const char* what;
        engine::Vec3 from, to;
        float maxDetour;  // path length over straight-line distance
    } routes[] = {
        {"bed to bedroom door", {26, 0, 63.6}, {22.6, 0, 56.5}, 1.4f},
        {"bedroom to front door", {21.4, 0, 56.5}, {16.8, 0, 60}, 1.4f},
        {"front door to the booth's back", {15, 0, 60}, {-0.8, 0, 5.2}, 1.3f},
        {"house to the home bus stop", {15, 0, 60}, {8, 0, 47}, 1.4f},
        {"house to the newspaper", {15, 0, 60}, {-4.6, 0, 44}, 1.4f},
        {"house to heads or tails", {15, 0, 60}, {-10.8, 0, 40}, 1.4f},
        {"house to the horse race", {15, 0, 60}, {-12.9, 0, 54}, 1.4f},
        {"work stop to the booth", {6, 0, 11}, {-0.8, 0, 5.2}, 1.4f},
        {"booth to the front door", {-0.8, 0, 5.2}, {15, 0, 60}, 1.3f},
        {"front door to the bed, round the family", {16.8, 0, 60}, {25.2, 0, 63.6}, 1.8f},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(r.what);
        auto path = mesh->findPath(r.from, r.to);
        ASSERT_TRUE(path);
        EXPECT_FALSE(path->partial);
        const engine::Vec3 end = path->corners.back();
        EXPECT_LT((engine::Vec3{end.x, 0, end.z} - r.to).length(), 0.3f);
        const float straight = (r.to - r.from).length();
        EXPECT_LT(path->length(), r.maxDetour * straight);
    }
    // Walls are obstacles: the bedroom's inner wall is not walked through.
    auto blocked = mesh->findPath({24, 0, 59}, {20, 0, 59});
    ASSERT_TRUE(blocked);
    EXPECT_GT(blocked->length(), 6.0f);
}

}  // namespace
