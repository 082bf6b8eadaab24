#include "engine/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

namespace engine {
namespace {

// What the game asks of the screen reaches the window's Display, in order; without one (a
// headless run) it is only recorded. Reports from the window change the state but are not sent
// back to it as requests.
TEST(Screen, PassesRequestsToTheDisplayAndRecordsThem) {
    test::TempEngine temp;
    Screen& screen = temp.engine().service<Screen>();
    screen.setFullscreen(true);  // headless: nobody to tell
    EXPECT_TRUE(screen.fullscreen());

    std::vector<std::string> calls;
    screen.setDisplay(
        {[&](bool on) { calls.push_back(on ? "full" : "window"); },
         [&](int w, int h) { calls.push_back(std::to_string(w) + "x" + std::to_string(h)); },
         [&](int w, int h) {
             calls.push_back("3D " + std::to_string(w) + "x" + std::to_string(h));
         }});
    screen.setResolution(1024, 640);
    screen.setFullscreen(false);
    EXPECT_EQ(screen.renderWidth(), 0) << "no render resolution until one is asked for";
    EXPECT_TRUE(screen.setRenderResolution(800, 500));
    EXPECT_FALSE(screen.setResolution(0, 480)) << "a size without area is refused";
    EXPECT_FALSE(screen.setResolution(640, -1));
    EXPECT_FALSE(screen.setRenderResolution(0, 500));
    screen.report(true, 1920, 1080);
    EXPECT_EQ(calls, (std::vector<std::string>{"1024x640", "window", "3D 800x500"}));
    EXPECT_EQ(screen.renderWidth(), 800);
    EXPECT_EQ(screen.renderHeight(), 500);
    EXPECT_TRUE(screen.fullscreen());
    EXPECT_EQ(screen.width(), 1920);
    EXPECT_EQ(screen.height(), 1080);

    screen.setDisplay({});  // the window is gone
    screen.setResolution(800, 500);
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_EQ(screen.width(), 800);
}

}  // namespace
}  // namespace engine
