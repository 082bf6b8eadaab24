// The showcase scene (scenes/test/Showcase.json): headless, its button and slider reach the
// scene through the pointer; in a window, the game binary shows it as it should. The windowed
// run needs a display (xvfb-run in the test run) and is skipped with
// STAVROSKA_NO_DISPLAY_TESTS=1, like the other windowed tests.
#if STAVROSKA_HAS_FRONTEND && defined(STAVROSKA_BINARY)
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/frontend/letterbox.h"
#include "engine/object.h"
#include "engine/png.h"
#include "engine/preferences.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "test_support.h"

namespace engine {
namespace {

constexpr const char* kScene = "test/Showcase";

GameObject& find(Engine& engine, const char* path) {
    GameObject* object = engine.findPath(path);
    if (!object) throw std::runtime_error(std::string("no ") + path + " in " + kScene);
    return *object;
}

const std::string& textOf(Engine& engine, const char* path) {
    return find(engine, path).getComponent<Text>()->text;
}

// A press and release of the pointer at `pixel`, a frame each, as the mouse would give them.
void clickAt(Engine& engine, Vec2 pixel) {
    engine.input().setPointer(pixel, true);
    engine.step(1.0f / 60);
    engine.input().setPointer(pixel, false);
    engine.step(1.0f / 60);
}

class ShowcaseScene : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(engine().loadScene(kScene, &error)) << error;
        engine().step(1.0f / 60);
    }
    Engine& engine() { return temp_.engine(); }
    test::TempEngine temp_;
};

TEST_F(ShowcaseScene, TheButtonCountsClicksInItsLabel) {
    const Rect button = uiRectOf(find(engine(), "/Canvas/Controls/Button"));
    const std::string before = textOf(engine(), "/Canvas/Controls/Clicks");
    clickAt(engine(), button.center());
    const std::string once = textOf(engine(), "/Canvas/Controls/Clicks");
    clickAt(engine(), button.center());
    const std::string twice = textOf(engine(), "/Canvas/Controls/Clicks");
    EXPECT_NE(once, before);
    // Every language's part of the label shows the count.
    EXPECT_EQ(once, "Pressed 1 × · Нажато 1 · 按了 1 次");
    EXPECT_EQ(twice, "Pressed 2 × · Нажато 2 · 按了 2 次");
    // A press beside the button is no click.
    clickAt(engine(), {button.x - 40, button.center().y});
    EXPECT_EQ(textOf(engine(), "/Canvas/Controls/Clicks"), twice);
}

TEST_F(ShowcaseScene, TheSliderShowsItsValueInItsLabel) {
    const Rect track = uiRectOf(find(engine(), "/Canvas/Controls/Slider"));
    EXPECT_EQ(textOf(engine(), "/Canvas/Controls/Value"), "Slider: 50");
    clickAt(engine(), {track.x + track.width * 0.25f, track.center().y});
    EXPECT_EQ(find(engine(), "/Canvas/Controls/Slider").getComponent<Slider>()->value(), 25);
    EXPECT_EQ(textOf(engine(), "/Canvas/Controls/Value"), "Slider: 25");
}

TEST_F(ShowcaseScene, ThePlayerStandsOnTheSquare) {
    test::run(engine(), 1.0f);
    const Vec3 feet = find(engine(), "/Player").transform().position();
    EXPECT_NEAR(feet.y, 0, 0.05f) << "the player should stand on the paving, not fall through";
}

// --- In a window ---

struct Rgb {
    int r, g, b;
};

std::ostream& operator<<(std::ostream& os, Rgb c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb at(const RgbaImage& image, int x, int y) {
    const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
}

int distance(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

Rgb toRgb(Color c) {
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

bool displayTestsSkipped() {
    const char* skip = std::getenv("STAVROSKA_NO_DISPLAY_TESTS");
    return skip && std::string(skip) == "1";
}

// The game's exit code and everything it wrote.
struct GameRun {
    int exitCode;
    std::string output;
};

// `prefix` goes before the binary (an `env` that changes the environment).
GameRun runGame(const std::string& arguments, const std::string& prefix = "") {
    FILE* pipe = popen((prefix + " " + STAVROSKA_BINARY + " " + arguments + " 2>&1").c_str(), "r");
    if (!pipe) return {-1, "popen failed"};
    std::string output;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Where a label's text is drawn: pixels markedly unlike the panel behind it (the colour most
// of the box shows). Returns how many there are in `box`.
int inkedPixels(const RgbaImage& image, Rect box) {
    const int x0 = static_cast<int>(box.x), y0 = static_cast<int>(box.y);
    const int x1 = static_cast<int>(box.x + box.width), y1 = static_cast<int>(box.y + box.height);
    // The panel is the commonest colour, give or take the blending of the world behind it.
    Rgb panel = at(image, x0, y0);
    int best = -1;
    for (int y = y0; y < y1; y += 3)
        for (int x = x0; x < x1; x += 3) {
            int alike = 0;
            for (int v = y0; v < y1; v += 3)
                for (int u = x0; u < x1; u += 3)
                    alike += distance(at(image, u, v), at(image, x, y)) < 24;
            if (alike > best) best = alike, panel = at(image, x, y);
        }
    int inked = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) inked += distance(at(image, x, y), panel) > 200;
    return inked;
}

// Without a display the game says what it needs and fails, instead of running unseen.
TEST(WindowedBinary, WithoutADisplaySaysSoAndExitsWith1) {
    GameRun run = runGame("--scene test/Showcase --seconds 5 --data-dir /nonexistent/d",
                          "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("needs a display"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("--headless"), std::string::npos) << run.output;
}

// Options that only a headless run can use are refused before any window opens.
TEST(WindowedBinary, RefusesHeadlessOnlyOptionsWithExitCode2) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        {"--scenario some.scenario", "--scenario runs without a window"},
        {"--fresh-data --data-dir /nonexistent", "--fresh-data is for headless runs"},
        {"--fail-on-error", "--fail-on-error is for headless runs"},
        {"--screenshot-at 1", "--screenshot-at and --screenshot-path must be given together"},
        {"--screenshot-path shot.png", "must be given together"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        GameRun run = runGame(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

TEST_F(ShowcaseScene, TheWindowShowsSkyFloorAndLabels) {
    if (displayTestsSkipped()) GTEST_SKIP() << "STAVROSKA_NO_DISPLAY_TESTS=1";
    ASSERT_TRUE(std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
        << "no display: run the windowed tests under xvfb-run (or set "
           "STAVROSKA_NO_DISPLAY_TESTS=1 to skip them)";
    test::TempDir dir;
    const std::string shot = (dir.path() / "shot.png").string();
    // --seconds bounds a run that never reaches the screenshot.
    GameRun run = runGame(std::string("--scene ") + kScene + " --screenshot-at 1.0 --seconds 30" +
                          " --screenshot-path '" + shot + "' --data-dir '" +
                          (dir.path() / "data").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    RgbaImage image;
    std::string error;
    ASSERT_TRUE(readPng(shot, image, error)) << error;
    // The shot is of the whole window, which opened fitted to the 1280 x 800 screen with room
    // for a title bar; the 800 x 500 layout fills it at the window's own scale.
    EXPECT_LE(image.width, 1280 - kWindowFrameWidth);
    EXPECT_LE(image.height, 800 - kWindowFrameHeight);
    EXPECT_GT(image.width, kRenderWidth);
    const Rect area = letterbox(image.width, image.height);
    const float scale = area.width / kRenderWidth;
    auto onPicture = [&](Rect layout) {
        return Rect{area.x + layout.x * scale, area.y + layout.y * scale, layout.width * scale,
                    layout.height * scale};
    };
    auto pixel = [&](float x, float y) {
        return at(image, static_cast<int>(area.x + x * scale),
                  static_cast<int>(area.y + y * scale));
    };

    // The sky at the top is the camera's clear colour, as the scene gives it.
    const Rgb sky = toRgb(find(engine(), "/Player/Head").getComponent<Camera>()->clearColor);
    for (int x : {420, 600, 780}) {
        SCOPED_TRACE("x " + std::to_string(x));
        EXPECT_LE(distance(pixel(x, 4), sky), 6) << pixel(x, 4) << " vs sky " << sky;
    }
    // Straight down ahead lies the warm stone paving, lit: neither sky nor grey.
    const Rgb floor = pixel(kRenderWidth / 2, kRenderHeight - 6);
    EXPECT_GT(distance(floor, sky), 100) << floor;
    EXPECT_GT(floor.r - floor.b, 30) << floor;

    // Every label shows its letters on its panel.
    for (const char* label :
         {"/Canvas/Title/Label", "/Canvas/Languages/Chinese", "/Canvas/Languages/Russian",
          "/Canvas/Languages/Turkish", "/Canvas/Controls/Value"}) {
        SCOPED_TRACE(label);
        const Rect box = onPicture(uiRectOf(find(engine(), label)));
        const int inked = inkedPixels(image, box);
        EXPECT_GT(inked, 150 * scale * scale) << "too few text pixels";
        EXPECT_LT(inked, box.width * box.height / 2) << "more a block than letters";
    }

    // The visitor is a body model (no primitive shape in the scene has his coat's colour): his
    // chest shows the coat, lit, where the camera sees his torso; beside him lies the square.
    const Transform& eye = find(engine(), "/Player/Head").transform();
    const Camera& camera = *find(engine(), "/Player/Head").getComponent<Camera>();
    auto onScreen = [&](Vec3 world) {
        const Vec3 q = eye.rotation().conjugate() * (world - eye.position());
        const float tanHalf = std::tan(camera.fieldOfView * 0.5f * kDegToRad);
        const float aspect = static_cast<float>(kRenderWidth) / kRenderHeight;
        return Vec2{kRenderWidth * 0.5f * (1 + q.x / (q.z * tanHalf * aspect)),
                    kRenderHeight * 0.5f * (1 - q.y / (q.z * tanHalf))};
    };
    const Transform& torso = find(engine(), "/Visitor/Hips/Torso").transform();
    auto coatLike = [](Rgb c) { return c.r > c.g + 60 && c.b > c.g + 30; };
    for (float side : {0.0f, 0.8f}) {
        const Vec2 p = onScreen(torso.position() + Vec3{side, 0.28f, 0});
        int coat = 0;
        for (int dy = -4; dy <= 4; dy += 2)
            for (int dx = -4; dx <= 4; dx += 2) coat += coatLike(pixel(p.x + dx, p.y + dy));
        if (side == 0)
            EXPECT_GE(coat, 20) << "no coat at " << p.x << ", " << p.y << ": " << pixel(p.x, p.y);
        else
            EXPECT_EQ(coat, 0) << "coat colour beside him at " << p.x << ", " << p.y;
    }
}

// The sun's shadow in the small scene test/Shadow: a block held above the ground, the sun
// slanting in from one side, a camera looking straight down. Where the ray from the block's
// centre along the sun meets the ground the picture is dark; the same ground on the sunny side
// of the block, and beside the shadow, is lit.
TEST(WindowedBinary, TheSunsShadowFallsWhereTheSunPutsIt) {
    if (displayTestsSkipped()) GTEST_SKIP() << "STAVROSKA_NO_DISPLAY_TESTS=1";
    test::TempEngine temp;
    Engine& engine = temp.engine();
    std::string error;
    ASSERT_TRUE(engine.loadScene("test/Shadow", &error)) << error;
    const Vec3 sun = engine.findPath("/Sun")->transform().forward();
    const Vec3 block = engine.findPath("/Caster")->transform().position();
    const Transform& eye = engine.findPath("/Camera")->transform();
    const Camera& camera = *engine.findPath("/Camera")->getComponent<Camera>();
    ASSERT_LT(sun.y, -0.1f) << "the sun must shine downwards";
    const Vec3 shadow = block + sun * (-block.y / sun.y);
    const Vec3 below{block.x, 0, block.z};
    const Vec3 sunny = below - (shadow - below);
    const Vec3 beside = shadow + Vec3{0, 0, 3};

    test::TempDir dir;
    const std::string shot = (dir.path() / "shot.png").string();
    GameRun run =
        // Forced on: the software renderer leaves shadows off by default.
        runGame(
            "--scene test/Shadow --shadows on --screenshot-at 0.3 --seconds 30 "
            "--screenshot-path '" +
            shot + "' --data-dir '" + (dir.path() / "data").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    RgbaImage image;
    ASSERT_TRUE(readPng(shot, image, error)) << error;
    const Rect area = letterbox(image.width, image.height);
    // Where a ground point lands in the picture, projected as the renderer does.
    const Mat4 viewProjection = Mat4::perspective(camera.fieldOfView, area.width / area.height,
                                                  camera.nearClip, camera.farClip) *
                                Mat4::view(eye.position(), eye.rotation());
    auto brightness = [&](Vec3 world) {
        const Vec3 ndc = viewProjection.transformPoint(world);
        const int x = static_cast<int>(area.x + (ndc.x + 1) * 0.5f * area.width);
        const int y = static_cast<int>(area.y + (1 - ndc.y) * 0.5f * area.height);
        const Rgb c = at(image, x, y);
        return c.r + c.g + c.b;
    };
    const int dark = brightness(shadow);
    EXPECT_LT(dark, brightness(sunny) * 0.7) << "no shadow where the sun puts it";
    EXPECT_LT(dark, brightness(beside) * 0.7) << "the shadow is not where the sun puts it";
    EXPECT_GT(dark, 60) << "a shadow is darker, not black: the ambient light still reaches it";
}

// A store that keeps failing to commit is shown to the player while the game retries, not
// only reported at quit.
TEST(WindowedBinary, ProgressThatCannotBeSavedIsShownOnScreen) {
    if (displayTestsSkipped()) GTEST_SKIP() << "STAVROSKA_NO_DISPLAY_TESTS=1";
    test::TempDir dir;
    const std::filesystem::path data = dir.path() / "data";
    {
        PreferencesStore store(data);
        store.setInt("money", 15);
        ASSERT_TRUE(store.commit());
    }
    // A folder where the backup must go makes every commit fail, even for root.
    std::filesystem::create_directories(data / "preferences.txt.bak" / "inside");
    const std::string shot = (dir.path() / "shot.png").string();
    // The menu writes the language on start, so the store has something to save.
    GameRun run = runGame("--scene Menu --screenshot-at 1.0 --seconds 30 --screenshot-path '" +
                          shot + "' --data-dir '" + data.string() + "'");
    EXPECT_EQ(run.exitCode, 1) << run.output;  // the loss is still reported at quit
    EXPECT_NE(run.output.find("could not be saved"), std::string::npos) << run.output;
    RgbaImage image;
    std::string error;
    ASSERT_TRUE(readPng(shot, image, error)) << error;
    // The red plate along the bottom of the picture.
    const Rect area = letterbox(image.width, image.height);
    const float scale = area.width / kRenderWidth;
    const Rgb plate = at(image, static_cast<int>(area.x + 30 * scale),
                         static_cast<int>(area.y + (kRenderHeight - 20) * scale));
    EXPECT_GT(plate.r, 120) << plate;
    EXPECT_LT(plate.g, 60) << plate;
}

}  // namespace
}  // namespace engine
#endif
