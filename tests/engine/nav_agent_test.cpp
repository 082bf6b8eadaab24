// Agents walking on the navigation mesh built from a scene's sources.
#include "engine/nav_agent.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "test_support.h"

using namespace engine;

namespace {

constexpr const char* kYard = R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "scale": [20, 1, 20],
   "components": [{"type": "NavMeshSource"}]},
  {"name": "Wall", "position": [0, 1, 2], "scale": [12, 3, 0.5],
   "components": [{"type": "NavMeshSource"}]},
  {"name": "Island", "position": [0, -0.5, 40], "scale": [4, 1, 4],
   "components": [{"type": "NavMeshSource"}]},
  {"name": "Walker", "position": [0, 0, -4],
   "components": [{"type": "NavMeshAgent", "speed": 1.5}]}
]})";

class NavAgentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(test::loadScene(engine, kYard));
        agent = engine.findPath("/Walker")->getComponent<NavMeshAgent>();
        engine.step(1.0f / 60);  // joins the crowd
    }
    test::TempEngine env;
    Engine& engine = env.engine();
    NavMeshAgent* agent = nullptr;
};

TEST_F(NavAgentTest, WalksAroundTheWallToItsDestination) {
    ASSERT_TRUE(agent->onMesh());
    ASSERT_TRUE(agent->setDestination({0, 0, 6}));
    float lastRemaining = INFINITY;
    for (int i = 0; i < 60 * 20 && lastRemaining > 0.05f; ++i) {
        engine.step(1.0f / 60);
        Vec3 p = agent->transform().position();
        // Never through the wall: crossing z = 2 only beyond its ends.
        if (std::fabs(p.z - 2) < 0.25f) {
            EXPECT_GT(std::fabs(p.x), 6.0f);
        }
        if (!agent->pathPending()) lastRemaining = agent->remainingDistance();
    }
    Vec3 p = agent->transform().position();
    EXPECT_NEAR(p.x, 0, 0.3f);
    EXPECT_NEAR(p.z, 6, 0.3f);
    // The path round the wall is longer than the 10 units straight, so it took longer.
    EXPECT_GT(engine.time().time, 10 / 1.5f);
}

TEST_F(NavAgentTest, AnUnreachableDestinationKeepsTheAgentTryingWithoutHarm) {
    agent->setDestination({0, 0, 40});  // the island
    test::run(engine, 3.0f);
    EXPECT_TRUE(std::isinf(agent->remainingDistance()));
    ASSERT_TRUE(agent->setDestination({3, 0, -4}));  // back round the wall from the far edge
    test::run(engine, 15.0f);
    EXPECT_NEAR(agent->transform().position().x, 3, 0.3f);
}

TEST_F(NavAgentTest, SpeedZeroStandsStill) {
    agent->speed = 0;
    agent->setDestination({5, 0, -4});
    Vec3 start = agent->transform().position();
    test::run(engine, 1.0f);
    EXPECT_LT(distance(start, agent->transform().position()), 0.01f);
}

}  // namespace
