// Renders real frames in a window (under Xvfb with Mesa's software renderer in the test run)
// and checks pixels of the 800 x 500 target.
#if STAVROSKA_HAS_FRONTEND
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>

#include "engine/frontend/demo.h"
#include "engine/frontend/front_end.h"
#include "engine/frontend/letterbox.h"
#include "engine/model.h"
#include "test_support.h"

namespace engine {
namespace {

struct Rgb {
    int r, g, b;
    friend bool operator==(Rgb, Rgb) = default;
};

std::ostream& operator<<(std::ostream& os, Rgb c) {
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

const Color kClear = rgba8(10, 20, 30);

class Rendering : public testing::Test {
protected:
    static void SetUpTestSuite() {
        if (skipped()) return;
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
            problem_ =
                "no display: run the windowed tests under xvfb-run (or set "
                "STAVROSKA_NO_DISPLAY_TESTS=1 to skip them)";
            return;
        }
        try {
            FrontEndOptions options;
            options.width = kRenderWidth;  // pictures of the layout's own size: pixels as laid out
            options.height = kRenderHeight;
            options.hidden = true;
            options.vsync = false;
            options.screenshotKey = false;
            options.frameOverlayKey = SDL_SCANCODE_F3;
            frontEnd_ = new FrontEnd(options);
        } catch (const std::exception& e) {
            problem_ = std::string("the front end does not start: ") + e.what();
        }
    }
    // The front end stays open until the process ends: closing the last window unloads the GL
    // driver, whose few start-up allocations the leak checker could then no longer attribute.
    // Opening and closing is tested with a second front end instead.
    static bool skipped() {
        const char* skip = std::getenv("STAVROSKA_NO_DISPLAY_TESTS");
        return skip && std::string(skip) == "1";
    }
    void SetUp() override {
        if (skipped()) GTEST_SKIP() << "STAVROSKA_NO_DISPLAY_TESTS=1";
        ASSERT_NE(frontEnd_, nullptr) << problem_;
        list_.clear();
        list_.camera = CameraView{};
        list_.camera.clearColor = kClear;
        list_.light = DirectionalLight{};
        list_.light.direction = {0, 0, 1};  // from behind the camera, straight at what it sees
        list_.ambient = Color{0, 0, 0, 1};
    }

    RgbaImage render(const RenderList& list) {
        frontEnd_->render(list);
        return frontEnd_->captureTarget();
    }
    static Rgb at(const RgbaImage& image, int x, int y) {
        const uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    static void expectNear(Rgb actual, Rgb expected, int tolerance, const std::string& where) {
        EXPECT_LE(std::abs(actual.r - expected.r), tolerance)
            << where << ": " << actual << " vs " << expected;
        EXPECT_LE(std::abs(actual.g - expected.g), tolerance)
            << where << ": " << actual << " vs " << expected;
        EXPECT_LE(std::abs(actual.b - expected.b), tolerance)
            << where << ": " << actual << " vs " << expected;
    }
    // Pixels in `box` for which `test` holds.
    template <typename Test>
    static int count(const RgbaImage& image, Rect box, Test test) {
        int n = 0;
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x)
                n += test(at(image, x, y)) ? 1 : 0;
        return n;
    }
    static int bright(const RgbaImage& image, Rect box) {
        return count(image, box, [](Rgb c) { return c.r + c.g + c.b > 3 * 128; });
    }
    static bool sameRegion(const RgbaImage& a, const RgbaImage& b, Rect box) {
        for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
            for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x)
                if (!(at(a, x, y) == at(b, x, y))) return false;
        return true;
    }

    MeshDraw& box(Vec3 position, Color color, bool unlit = true) {
        MeshDraw mesh;
        mesh.shape = Shape::Box;
        mesh.model = Mat4::trs(position, Quat::identity(), Vec3::one());
        mesh.color = color;
        mesh.unlit = unlit;
        list_.meshes.push_back(mesh);
        return list_.meshes.back();
    }
    // The mesh id of a loaded model's square, 2 x 2 units in the x-y plane, whose middle lies
    // 20 units along x from the model's origin (19..21 in the engine's axes), wound both ways
    // so either face shows. Its origin sits far from what it draws, as a model's parts do.
    static uint32_t offsetSquare() {
        static const uint32_t id = [] {
            test::TempDir dir;
            const auto file = dir.path() / "square.gltf";
            std::ofstream(file) << R"({
              "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}],
              "nodes": [{"name": "Square", "mesh": 0}],
              "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
              "accessors": [
                {"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3",
                 "min": [-21, -1, 0], "max": [-19, 1, 0]},
                {"bufferView": 1, "componentType": 5123, "count": 12, "type": "SCALAR"}],
              "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 48},
                              {"buffer": 0, "byteOffset": 48, "byteLength": 24}],
              "buffers": [{"byteLength": 72, "uri": "data:application/octet-stream;base64,AACowQAAgL8AAAAAAACYwQAAgL8AAAAAAACYwQAAgD8AAAAAAACowQAAgD8AAAAAAAABAAIAAAACAAMAAAACAAEAAAADAAIA"}]})";
            std::string error;
            const LoadedModel* model = ModelLibrary::shared().load(file, error);
            EXPECT_TRUE(model) << error;
            return model ? model->meshIds.at(0) : 0u;
        }();
        return id;
    }
    // A sheet of white paper, 3 x 2 units, 5 units in front of the camera (about 260 x 173
    // target pixels round the centre), with a canvas of 300 x 200 pixels on it; returns the
    // canvas's index.
    int addPaper() {
        MeshDraw paper;
        paper.shape = Shape::Quad;
        paper.model = Mat4::trs({0, 0, 5}, Quat::identity(), {3, 2, 1});
        paper.color = rgba8(250, 250, 250);
        paper.unlit = true;
        list_.meshes.push_back(paper);
        return list_.addCanvas({paper.model, {300, 200}});
    }
    UiText label(Rect rect, float size = 24) {
        UiText t;
        t.box = rect;
        t.fontSize = size;
        t.color = rgba8(255, 255, 255);
        return t;
    }

    static FrontEnd* frontEnd_;
    static std::string problem_;
    RenderList list_;
};

FrontEnd* Rendering::frontEnd_ = nullptr;
std::string Rendering::problem_;

// A unit box 5 units in front of the default camera covers target pixels 352..448 x 202..298.
TEST_F(Rendering, ClearColourAndMeshColourLandWhereTheCameraSeesThem) {
    box({0, 0, 5}, rgba8(200, 100, 50));
    RgbaImage image = render(list_);
    ASSERT_EQ(image.width, kRenderWidth);
    ASSERT_EQ(image.height, kRenderHeight);
    expectNear(at(image, 400, 250), {200, 100, 50}, 1, "box centre");
    expectNear(at(image, 360, 210), {200, 100, 50}, 1, "inside the box's corner");
    expectNear(at(image, 340, 250), {10, 20, 30}, 0, "left of the box");
    expectNear(at(image, 5, 5), {10, 20, 30}, 0, "corner of the target");
    // Moving the camera right moves the box left on screen.
    list_.camera.position = {1, 0, 0};
    image = render(list_);
    expectNear(at(image, 400, 250), {10, 20, 30}, 0, "box gone from the centre");
    EXPECT_EQ(at(image, 300, 250), (Rgb{200, 100, 50}));
}

TEST_F(Rendering, FacesAreShadedByTheLightAndAmbient) {
    struct Case {
        Vec3 direction;
        Color ambient;
        float expectedScale;
    } cases[] = {
        {{0, 0, 1}, {0, 0, 0, 1}, 1.0f},            // face turned to the light
        {{0, 0, -1}, {0.5f, 0.5f, 0.5f, 1}, 0.5f},  // light behind it: ambient only
        {{0, -1, 1}, {0, 0, 0, 1}, std::sqrt(0.5f)},
    };
    box({0, 0, 5}, rgba8(200, 100, 50), false);
    for (const Case& c : cases) {
        list_.light.direction = c.direction;
        list_.ambient = c.ambient;
        RgbaImage image = render(list_);
        Rgb expected{static_cast<int>(std::lround(200 * c.expectedScale)),
                     static_cast<int>(std::lround(100 * c.expectedScale)),
                     static_cast<int>(std::lround(50 * c.expectedScale))};
        expectNear(at(image, 400, 250), expected, 2, "lit face");
    }
}

TEST_F(Rendering, TransparentMeshesBlendInFrontAndHideBehind) {
    box({0, 0, 5}, rgba8(0, 0, 0));
    MeshDraw pane;
    pane.shape = Shape::Quad;
    pane.model = Mat4::trs({0, 0, 3}, Quat::identity(), {2, 2, 1});
    pane.color = Color{1, 1, 1, 0.5f};
    pane.transparent = true;
    pane.unlit = true;
    list_.meshes.push_back(pane);
    MeshDraw hidden = pane;
    hidden.model = Mat4::trs({0, 0, 8}, Quat::identity(), {8, 8, 1});
    hidden.color = Color{1, 0, 0, 0.5f};
    list_.meshes.push_back(hidden);
    RgbaImage image = render(list_);
    expectNear(at(image, 400, 250), {128, 128, 128}, 2, "half white over the black box");
    // Around the box the red pane is behind the white one: both blend over the clear colour.
    Rgb around = at(image, 330, 250);
    EXPECT_GT(around.r, around.g + 40) << around;
    EXPECT_GT(around.g, 100) << around;
    EXPECT_EQ(image.rgba[(250 * 800 + 400) * 4 + 3], 255);  // the target itself stays opaque
}

TEST_F(Rendering, OutlineDrawsARimAroundTheMesh) {
    MeshDraw& mesh = box({0, 0, 5}, rgba8(60, 60, 60));
    mesh.outline = true;
    mesh.outlineWidth = 0.1f;
    mesh.outlineColor = rgba8(255, 220, 0);
    RgbaImage outlined = render(list_);
    list_.meshes.back().outline = false;
    RgbaImage plain = render(list_);
    const int rimY = 250 - 53;  // just above the box's top edge at 202
    expectNear(at(outlined, 400, rimY), {255, 220, 0}, 1, "rim with outline");
    expectNear(at(plain, 400, rimY), {10, 20, 30}, 0, "rim without outline");
    expectNear(at(outlined, 400, 250), {60, 60, 60}, 1, "the mesh itself");
}

TEST_F(Rendering, ScreenUiDrawsInOrderWithBlendingAndRoundedCorners) {
    list_.camera.active = false;
    list_.addRect(UiRect{kScreen, {100, 100, 200, 100}, rgba8(255, 0, 0), 0, {}, 0});
    list_.addRect(UiRect{kScreen, {150, 120, 200, 100}, rgba8(0, 0, 255), 0, {}, 0});
    list_.addRect(UiRect{kScreen, {400, 300, 100, 100}, rgba8(0, 0, 0), 0, {}, 0});
    list_.addRect(UiRect{kScreen, {400, 300, 100, 100}, Color{1, 1, 1, 0.5f}, 0, {}, 0});
    list_.addRect(UiRect{kScreen, {600, 300, 100, 100}, rgba8(0, 255, 0), 0, {}, 30});
    RgbaImage image = render(list_);
    EXPECT_EQ(at(image, 120, 110), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(image, 200, 150), (Rgb{0, 0, 255}));  // the later rectangle is on top
    EXPECT_EQ(at(image, 120, 210), (Rgb{10, 20, 30}));
    expectNear(at(image, 450, 350), {128, 128, 128}, 1, "half-transparent white over black");
    EXPECT_EQ(at(image, 650, 350), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(image, 602, 302), (Rgb{10, 20, 30}));  // cut off by the rounded corner
    EXPECT_EQ(at(image, 650, 302), (Rgb{0, 255, 0}));   // the straight edge is not
}

TEST_F(Rendering, TextInEveryScriptLeavesInkInsideItsBox) {
    list_.camera.active = false;
    const struct {
        const char* text;
        Rect box;
    } labels[] = {
        {"终于，这封信我们已经等了好几天了。", {20, 20, 500, 40}},
        {"В конце концов, мы ждали этого письма", {20, 80, 500, 40}},
        {"Sonunda, bu mektubu günlerce bekledik. ğĞıİşŞ", {20, 140, 560, 40}},
        {"", {20, 200, 500, 40}},
    };
    for (const auto& l : labels) list_.addText(label(l.box), l.text);
    RgbaImage image = render(list_);
    for (const auto& l : labels) {
        int ink = bright(image, l.box);
        if (*l.text)
            EXPECT_GT(ink, 150) << l.text;
        else
            EXPECT_EQ(ink, 0);
    }
    // Nothing spills out to the right of the labels.
    EXPECT_EQ(bright(image, {590, 0, 210, 260}), 0);
}

TEST_F(Rendering, ColourTagsColourTheTextAndBadTagsShowAsWritten) {
    list_.camera.active = false;
    list_.addText(label({20, 20, 400, 40}, 30), "<color=#00ff00>绿色通行</color>");
    list_.addText(label({20, 100, 400, 40}, 30), "<color=#zz>denied");
    UiText literal = label({20, 100, 400, 40}, 30);
    literal.richText = false;
    RgbaImage tagged = render(list_);
    EXPECT_GT(
        count(tagged, {20, 20, 400, 40}, [](Rgb c) { return c.g > 200 && c.r < 80 && c.b < 80; }),
        100);
    EXPECT_EQ(count(tagged, {20, 20, 400, 40}, [](Rgb c) { return c.r > 150 && c.b > 150; }), 0)
        << "no white ink: the tagged text is green throughout";

    RenderList plain;
    plain.camera = list_.camera;
    plain.addText(literal, "<color=#zz>denied");
    RgbaImage shown = render(plain);
    EXPECT_TRUE(sameRegion(tagged, shown, {20, 100, 400, 40}))
        << "a malformed tag must be drawn exactly like the same characters as plain text";
}

TEST_F(Rendering, WorldCanvasTextSitsOnItsPaperAndIsHiddenBehindObjects) {
    UiText printed = label({0, 0, 300, 200}, 60);
    printed.canvas = addPaper();
    printed.color = rgba8(0, 0, 0);
    printed.hAlign = HAlign::Center;
    printed.vAlign = VAlign::Middle;
    list_.addText(printed, "护照 Paşaport");
    // The paper spans 3 x 2 units at distance 5: about 260 x 173 target pixels around the centre.
    const Rect paperOnScreen{300, 200, 200, 100};
    auto dark = [](Rgb c) { return c.r < 100; };
    RgbaImage image = render(list_);
    EXPECT_GT(count(image, paperOnScreen, dark), 200);
    EXPECT_EQ(at(image, 290, 170), (Rgb{250, 250, 250}));  // the paper's margin is blank

    box({0, 0, 3}, rgba8(200, 0, 0)).model = Mat4::trs({0, 0, 3}, Quat::identity(), {3, 3, 0.1f});
    image = render(list_);
    EXPECT_EQ(count(image, paperOnScreen, dark), 0) << "text shows through the object in front";
}

TEST_F(Rendering, TexturesFromPixelsAndFromFiles) {
    list_.camera.active = false;
    const uint8_t checker[16] = {255, 0, 0,   255, 0,   255, 0,   255,
                                 0,   0, 255, 255, 255, 255, 255, 255};
    TextureId id = frontEnd_->createTexture(2, 2, checker);
    ASSERT_NE(id, 0u);
    list_.addRect(UiRect{kScreen, {0, 0, 100, 100}, Color{}, id, {}, 0});

    std::filesystem::path file = test::uniqueTempPath("texture_test.png");
    const uint8_t purple[4] = {128, 0, 128, 255};
    std::string error;
    ASSERT_TRUE(writePng(file, purple, 1, 1, 4, error)) << error;
    UiRect fromFile{kScreen, {200, 0, 50, 50}, Color{}, 0, list_.intern(file.string()), 0};
    list_.addRect(fromFile);
    UiRect missing{
        kScreen, {300, 0, 50, 50}, rgba8(0, 200, 200), 0, list_.intern("/no/such/image.png"), 0};
    list_.addRect(missing);

    RgbaImage image = render(list_);
    // Filtered images blend a little at texel centres; the corners are exact.
    expectNear(at(image, 25, 25), {255, 0, 0}, 8, "top left texel");
    expectNear(at(image, 75, 25), {0, 255, 0}, 8, "top right texel");
    expectNear(at(image, 25, 75), {0, 0, 255}, 8, "bottom left texel: the first row is the top");
    // The edge does not wrap around to the opposite side of the image.
    EXPECT_EQ(at(image, 0, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(image, 99, 99), (Rgb{255, 255, 255}));
    EXPECT_EQ(at(image, 225, 25), (Rgb{128, 0, 128}));
    EXPECT_EQ(at(image, 325, 25), (Rgb{0, 200, 200}));  // an unreadable image draws plain
    frontEnd_->destroyTexture(id);
    std::filesystem::remove(file);
}

TEST_F(Rendering, ScreenshotFileHoldsTheRenderedTarget) {
    buildDemoScene(list_, 2.0f);
    RgbaImage image = render(list_);
    std::filesystem::path file = test::uniqueTempPath("frontend_shot.png");
    std::string error;
    ASSERT_TRUE(frontEnd_->screenshot(file, error)) << error;
    RgbaImage read;
    ASSERT_TRUE(readPng(file, read, error)) << error;
    EXPECT_EQ(read.width, kRenderWidth);
    EXPECT_EQ(read.height, kRenderHeight);
    EXPECT_TRUE(read.rgba == image.rgba);
    std::set<uint32_t> colours;
    for (std::size_t i = 0; i < read.rgba.size(); i += 4)
        colours.insert(read.rgba[i] << 16 | read.rgba[i + 1] << 8 | read.rgba[i + 2]);
    EXPECT_GT(colours.size(), 100u) << "the demo scene should not render as a flat image";
    std::filesystem::remove(file);

    EXPECT_FALSE(frontEnd_->screenshot("/no/such/folder/shot.png", error));
    EXPECT_NE(error.find("/no/such/folder/shot.png"), std::string::npos);
}

TEST_F(Rendering, ChangingTextReusesCachedGlyphs) {
    list_.camera.active = false;
    list_.addText(label({10, 10, 400, 40}), "0123456789 元钱");
    render(list_);
    const std::size_t cached = frontEnd_->stats().cachedGlyphs;
    for (int money = 0; money < 300; money += 7) {
        list_.clear();
        list_.addText(label({10, 10, 400, 40}), std::to_string(money * 13) + " 元钱");
        render(list_);
    }
    EXPECT_EQ(frontEnd_->stats().cachedGlyphs, cached);
    EXPECT_EQ(frontEnd_->stats().uiDrawCalls, 1);  // one batch for the whole screen's text
}

TEST_F(Rendering, AFullGlyphAtlasDoesNotGarbleTextDrawnBeforeOrAfter) {
    list_.camera.active = false;
    RenderList alone;
    alone.camera = list_.camera;
    alone.addText(label({10, 450, 300, 40}), "检查站 Паспорт");
    const RgbaImage expected = render(alone);

    // Hundreds of different large Chinese characters fill the atlas several times over. They
    // are laid out far above the target: they still pass through the atlas, but cannot cover
    // the label.
    std::string flood;
    for (char32_t cp = 0x4E00; cp < 0x4E00 + 900; ++cp) {
        flood += static_cast<char>(0xE0 | (cp >> 12));
        flood += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        flood += static_cast<char>(0x80 | (cp & 0x3F));
    }
    list_.addText(label({10, 450, 300, 40}), "检查站 Паспорт");
    UiText big = label({0, -100000, 800, 440}, 72);
    list_.addText(big, flood);
    list_.addText(label({10, 450, 300, 40}), "");
    RgbaImage image = render(list_);
    EXPECT_TRUE(sameRegion(image, expected, {10, 450, 300, 40}));
    // And the next frame, drawn from the atlas as the flood left it.
    EXPECT_TRUE(sameRegion(render(alone), expected, {10, 450, 300, 40}));
}

TEST_F(Rendering, ASecondFrontEndOpensAndClosesCleanly) {
    {
        FrontEndOptions options;
        options.hidden = true;
        FrontEnd second(options);
        RenderList red;
        red.camera.clearColor = rgba8(255, 0, 0);
        second.render(red);
        EXPECT_EQ(at(second.captureTarget(), 10, 10), (Rgb{255, 0, 0}));
    }
    box({0, 0, 5}, rgba8(200, 100, 50));
    EXPECT_EQ(at(render(list_), 400, 250), (Rgb{200, 100, 50}));  // the first one is unharmed
}

// A key press the way the window delivers it, read by the next pollEvents.
void pressKey(FrontEnd& frontEnd, SDL_Scancode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = key;
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
    Input input;
    frontEnd.pollEvents(input);
}

// The overlay key shows the frame figures in the top left corner over the picture, and hides
// them again; the figures are the ones fed.
TEST_F(Rendering, TheFrameOverlayKeyShowsAndHidesTheFrameFigures) {
    for (int i = 0; i < 60; ++i) frontEnd_->frameOverlay().addFrame(1.0 / 60, 0.004);
    const Rect corner{6, 6, 400, 53};
    auto greenInk = [](Rgb c) { return c.g > 120 && c.g > c.r + 50; };
    const RgbaImage hidden = render(list_);
    ASSERT_FALSE(frontEnd_->frameOverlayShown());
    EXPECT_EQ(count(hidden, corner, greenInk), 0);

    pressKey(*frontEnd_, SDL_SCANCODE_F3);
    ASSERT_TRUE(frontEnd_->frameOverlayShown());
    const RgbaImage shown = render(list_);
    EXPECT_GT(count(shown, corner, greenInk), 300) << "the lines are not written";
    // The plate behind them is darker than the clear colour it covers.
    const Rgb plate = at(shown, 8, 56);
    EXPECT_LT(plate.b, at(hidden, 8, 56).b) << plate;
    EXPECT_TRUE(sameRegion(shown, hidden, {420, 100, 370, 390})) << "drawn outside its corner";

    pressKey(*frontEnd_, SDL_SCANCODE_F3);
    EXPECT_FALSE(frontEnd_->frameOverlayShown());
    EXPECT_TRUE(sameRegion(render(list_), hidden, corner));
}

// Window-system changes arrive as events; waits until the drawable has the size (or gives up).
bool waitForDrawable(FrontEnd& frontEnd, int width, int height) {
    Input input;
    for (int i = 0; i < 100; ++i) {
        frontEnd.pollEvents(input);
        int w = 0, h = 0;
        frontEnd.drawableSize(w, h);
        if (w == width && h == height) return true;
        SDL_Delay(10);
    }
    return false;
}

// Full screen covers the display also without a window manager (the tests' Xvfb has none), and
// the second switch gives the window its size back.
TEST_F(Rendering, FullScreenCoversTheDisplayAndTheSecondSwitchRestoresTheWindow) {
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
    frontEnd_->setResolution(640, 400);
    ASSERT_TRUE(waitForDrawable(*frontEnd_, 640, 400));
    frontEnd_->setFullscreen(true);
    EXPECT_TRUE(frontEnd_->fullscreen());
    EXPECT_TRUE(waitForDrawable(*frontEnd_, display.w, display.h));
    list_.camera.active = false;
    RgbaImage image = render(list_);
    EXPECT_EQ(image.width, display.w);
    EXPECT_EQ(image.height, display.h);
    frontEnd_->setFullscreen(false);
    EXPECT_FALSE(frontEnd_->fullscreen());
    EXPECT_TRUE(waitForDrawable(*frontEnd_, 640, 400));
    // A resolution asked for while full screen waits for the window.
    frontEnd_->setFullscreen(true);
    frontEnd_->setResolution(kRenderWidth, kRenderHeight);
    frontEnd_->setFullscreen(false);
    ASSERT_TRUE(waitForDrawable(*frontEnd_, kRenderWidth, kRenderHeight));
    box({0, 0, 5}, rgba8(200, 100, 50));
    list_.camera.active = true;
    EXPECT_EQ(at(render(list_), 400, 250), (Rgb{200, 100, 50}));
}

// How crisp the text in `box` is: the mean of the strongest brightness steps between
// neighbouring pixels, the strongest `fraction` of them. A picture stretched from a smaller one
// spreads every edge over several pixels, so its steps are small; text rasterised at the
// picture's size keeps them. Edges grow with the scale and areas with its square, so a picture
// at scale s is measured over a fraction divided by s.
double edgeContrast(const RgbaImage& image, Rect box, double fraction) {
    std::vector<int> steps;
    auto brightness = [&](int x, int y) {
        const uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
        return (p[0] + p[1] + p[2]) / 3;
    };
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y)
        for (int x = static_cast<int>(box.x); x + 1 < static_cast<int>(box.x + box.width); ++x)
            steps.push_back(std::abs(brightness(x + 1, y) - brightness(x, y)));
    std::sort(steps.rbegin(), steps.rend());
    const std::size_t top = std::max<std::size_t>(
        static_cast<std::size_t>(static_cast<double>(steps.size()) * fraction), 1);
    double sum = 0;
    for (std::size_t i = 0; i < top && i < steps.size(); ++i) sum += steps[i];
    return sum / static_cast<double>(top);
}

// `image` stretched to width x height with linear filtering, as a GPU would show a small
// picture in a large window.
RgbaImage stretched(const RgbaImage& image, int width, int height) {
    RgbaImage out;
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float sx =
                std::clamp((x + 0.5f) * image.width / width - 0.5f, 0.0f, image.width - 1.001f);
            const float sy =
                std::clamp((y + 0.5f) * image.height / height - 0.5f, 0.0f, image.height - 1.001f);
            const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
            const float fx = sx - x0, fy = sy - y0;
            for (int c = 0; c < 4; ++c) {
                auto texel = [&](int u, int v) {
                    return image.rgba[(static_cast<std::size_t>(v) * image.width + u) * 4 + c];
                };
                const float top = texel(x0, y0) * (1 - fx) + texel(x0 + 1, y0) * fx;
                const float bottom = texel(x0, y0 + 1) * (1 - fx) + texel(x0 + 1, y0 + 1) * fx;
                out.rgba[(static_cast<std::size_t>(y) * width + x) * 4 + c] =
                    static_cast<uint8_t>(std::lround(top * (1 - fy) + bottom * fy));
            }
        }
    return out;
}

TEST_F(Rendering, TextIsAsSharpInATwiceLargerWindowAsInTheLayoutsOwnSize) {
    list_.camera.active = false;
    list_.addText(label({20, 20, 500, 40}, 18), "Passport · Паспорт · 护照 Stavroska");
    const Rect layoutBox{20, 20, 500, 40};
    const RgbaImage small = render(list_);
    ASSERT_EQ(small.width, kRenderWidth);

    frontEnd_->setResolution(2 * kRenderWidth, 2 * kRenderHeight);
    // The screen may be smaller than twice the layout; the window then fits it.
    Input input;
    for (int i = 0; i < 20; ++i, SDL_Delay(10)) frontEnd_->pollEvents(input);
    const RgbaImage large = render(list_);
    frontEnd_->setResolution(kRenderWidth, kRenderHeight);
    ASSERT_TRUE(waitForDrawable(*frontEnd_, kRenderWidth, kRenderHeight));
    ASSERT_GT(large.width, kRenderWidth * 3 / 2) << "the window did not grow";

    const Rect area = letterbox(large.width, large.height);
    const float scale = area.width / kRenderWidth;
    const Rect largeBox{area.x + layoutBox.x * scale, area.y + layoutBox.y * scale,
                        layoutBox.width * scale, layoutBox.height * scale};
    const double sharpSmall = edgeContrast(small, layoutBox, 0.1);
    const double sharpLarge = edgeContrast(large, largeBox, 0.1 / scale);
    const double blurred =
        edgeContrast(stretched(small, large.width, large.height), largeBox, 0.1 / scale);
    EXPECT_GT(sharpSmall, 100);  // the text is there at all
    EXPECT_GT(sharpLarge, 0.85 * sharpSmall) << "text in the large window is soft";
    EXPECT_GT(sharpLarge, blurred * 1.2) << "no crisper than the small picture stretched";
}

// The 3D view can be drawn coarser or finer than the window; the picture keeps the window's
// size and the world still lands where the camera sees it.
TEST_F(Rendering, TheRenderScaleChangesTheWorldsDetailNotThePicturesSize) {
    const struct { float scale; } cases[] = {{0.5f}, {2.0f}, {1.0f}};
    box({0, 0, 5}, rgba8(200, 100, 50));
    list_.addText(label({10, 10, 300, 40}), "Stamp");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        frontEnd_->setRenderScale(c.scale);
        RgbaImage image = render(list_);
        EXPECT_EQ(image.width, kRenderWidth);
        EXPECT_EQ(image.height, kRenderHeight);
        expectNear(at(image, 400, 250), {200, 100, 50}, 2, "box centre");
        expectNear(at(image, 330, 250), {10, 20, 30}, 2, "left of the box");
        EXPECT_GT(bright(image, {10, 10, 300, 40}), 100) << "the label is drawn";
    }
}

// Meshes of one shape and program are drawn together in one call; each must still land in its
// own place with its own colour, and one whose centre is behind the camera but which reaches
// into the view (a floor) must not be culled.
TEST_F(Rendering, MeshesDrawnTogetherKeepTheirOwnPlaceAndColour) {
    struct Placed {
        Vec3 position;
        Rgb color;
    };
    std::vector<Placed> placed;
    const Shape shapes[] = {Shape::Box, Shape::Sphere, Shape::Cylinder};
    for (int column = 0; column < 5; ++column)
        for (int row = 0; row < 3; ++row) {
            const int i = column * 3 + row;
            const Rgb color{20 + 14 * i, 250 - 15 * i, (i * 53) % 256};
            const Vec3 position{-6.0f + 3.0f * static_cast<float>(column),
                                -3.0f + 3.0f * static_cast<float>(row), 10};
            box(position, rgba8(static_cast<uint8_t>(color.r), static_cast<uint8_t>(color.g),
                                static_cast<uint8_t>(color.b)))
                .shape = shapes[i % 3];
            placed.push_back({position, color});
        }
    MeshDraw& floor = box({0, -4, -40}, rgba8(90, 160, 60));
    floor.model = Mat4::trs({0, -4, -40}, Quat::identity(), {100, 0.2f, 100});
    RgbaImage image = render(list_);
    // At distance 10 the view spans 9.24 units each side across and 5.77 up and down.
    for (const Placed& p : placed) {
        const int x = static_cast<int>(std::lround(400 + p.position.x / 9.2376f * 400));
        const int y = static_cast<int>(std::lround(250 - p.position.y / 5.7735f * 250));
        expectNear(at(image, x, y), p.color, 1,
                   "mesh at " + std::to_string(x) + ", " + std::to_string(y));
    }
    expectNear(at(image, 400, 480), {90, 160, 60}, 1, "the floor reaching in from behind");
    expectNear(at(image, 400, 20), {10, 20, 30}, 0, "the sky above the meshes");
}

// Two copies of a model's mesh are drawn by one instanced call, each in its own place and
// colour; their origins lie outside the view, yet they are kept, being culled by the mesh's
// own bounds and not the origin's.
TEST_F(Rendering, AModelsMeshesAreBatchedAndCulledByTheirOwnBounds) {
    const uint32_t square = offsetSquare();
    ASSERT_NE(square, 0u);
    for (const auto& [x, color] :
         {std::pair{0.0f, rgba8(200, 60, 40)}, std::pair{4.0f, rgba8(40, 180, 90)}}) {
        MeshDraw& mesh = box({x - 20, 0, 10}, color);
        mesh.mesh = square;
    }
    // At distance 10 the view spans 9.24 units each side across: x = 4 is 173 pixels right.
    const RgbaImage image = render(list_);
    expectNear(at(image, 400, 250), {200, 60, 40}, 1, "the first copy");
    expectNear(at(image, 573, 250), {40, 180, 90}, 1, "the second copy");
    expectNear(at(image, 486, 250), {10, 20, 30}, 0, "between the copies");
    expectNear(at(image, 400, 170), {10, 20, 30}, 0, "above the first copy");
    EXPECT_EQ(frontEnd_->stats().meshDrawCalls, 1);
}

// A block between a lit wall and the sun throws its shadow onto the wall, offset along the
// sun's slant; unless shadows are off (in the light, or in the renderer, as on a software
// renderer by default), the block casts none, or it is glass.
TEST_F(Rendering, TheSunsShadowFallsOnlyFromMeshesThatCastIt) {
    struct Case {
        const char* name;
        bool rendererShadows, shadows, casts, transparent, model, dark;
    } cases[] = {
        {"a shadow", true, true, true, false, false, true},
        {"shadows off", true, false, true, false, false, false},
        {"the renderer's shadows off", false, true, true, false, false, false},
        {"a block that casts none", true, true, false, false, false, false},
        {"a glass block", true, true, true, true, false, false},
        // A model's square of the block's size in its place, its origin far outside the
        // sun's box and the view: it casts by its own bounds.
        {"a model's mesh", true, true, true, false, true, true},
    };
    MeshDraw& wall = box({0, 0, 10}, rgba8(200, 200, 200), false);
    wall.model = Mat4::trs({0, 0, 10}, Quat::identity(), {20, 20, 1});
    box({0, 0, 5}, rgba8(40, 40, 160), false);
    list_.light.direction = {0.5f, 0, 1};
    list_.ambient = {0.3f, 0.3f, 0.3f, 1};
    // The shadow of the block's middle lands 2.25 units to the right on the wall's face at
    // 9.5: about 100 pixels right of the centre; the same distance left is in the sun.
    const int shadowX = 502, sunnyX = 298;
    const bool rendererDefault = frontEnd_->shadows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frontEnd_->setShadows(c.rendererShadows);
        list_.light.shadows = c.shadows;
        MeshDraw& block = list_.meshes.back();
        block.castShadows = c.casts;
        block.mesh = c.model ? offsetSquare() : 0;
        block.model = c.model ? Mat4::trs({-10, 0, 5}, Quat::identity(), {0.5f, 0.5f, 0.5f})
                              : Mat4::trs({0, 0, 5}, Quat::identity(), Vec3::one());
        block.transparent = c.transparent;
        block.color.a = c.transparent ? 0.3f : 1;
        RgbaImage image = render(list_);
        const Rgb shade = at(image, shadowX, 250), sun = at(image, sunnyX, 250);
        EXPECT_GT(sun.r, 200) << sun;
        if (c.dark) {
            expectNear(shade, {60, 60, 60}, 3, "in the shadow only the ambient light is left");
        } else {
            expectNear(shade, sun, 2, "no shadow");
        }
    }
    frontEnd_->setShadows(rendererDefault);
}

// A point light lights what is within its range and nothing beyond; fog turns the distance
// into the clear colour between its start and end. Lit per pixel, one wall shows the lamp's
// pool and its edge; lit per vertex (the software renderer's default), a small tile before the
// lamp is lit as its corners are, and a tile out of range gets nothing.
TEST_F(Rendering, PointLightsReachTheirRangeAndFogFadesTheDistance) {
    const bool rendererDefault = frontEnd_->lightPerVertex();
    list_.light.direction = {0, 0, -1};  // the sun behind the walls: their faces get none
    PointLightDraw& lamp = list_.pointLights.emplace_back();
    lamp.position = {0, 0, 8.5f};  // one unit before the walls' faces
    lamp.range = 2;
    lamp.color = rgba8(255, 128, 0);
    for (bool perVertex : {false, true}) {
        SCOPED_TRACE(perVertex ? "per vertex" : "per pixel");
        frontEnd_->setLightPerVertex(perVertex);
        list_.meshes.clear();
        MeshDraw& wall = box({0, 0, 10}, rgba8(200, 200, 200), false);
        if (perVertex) {
            // Two tiles a fifth of a unit wide: before the lamp, and 2.5 units to its side.
            wall.model = Mat4::trs({0, 0, 10}, Quat::identity(), {0.2f, 0.2f, 1});
            box({2.5f, 0, 10}, rgba8(200, 200, 200), false).model =
                Mat4::trs({2.5f, 0, 10}, Quat::identity(), {0.2f, 0.2f, 1});
        } else {
            wall.model = Mat4::trs({0, 0, 10}, Quat::identity(), {20, 20, 1});
        }
        RgbaImage image = render(list_);
        const Rgb near = at(image, 400, 250);  // one unit away, facing it: (1 - 1/2)^2 of it
        expectNear(near, {50, 25, 0}, 3, "the wall just in front of the lamp");
        // 2.5 units to the side, beyond its range.
        expectNear(at(image, 400 + 111, 250), {0, 0, 0}, 0, "the wall beyond the lamp's range");
    }

    list_.pointLights.clear();
    list_.meshes.clear();
    box({0, 0, 5}, rgba8(200, 100, 50));  // its face at 4.5 units
    struct Fog {
        float start, end;
        double share;  // of the clear colour in the box's face
    } fogs[] = {{0, 0, 0}, {10, 20, 0}, {3.5f, 5.5f, 0.5}, {1, 3, 1}};
    for (bool perVertex : {false, true}) {
        frontEnd_->setLightPerVertex(perVertex);
        for (const Fog& fog : fogs) {
            SCOPED_TRACE(std::string(perVertex ? "per vertex" : "per pixel") + ", fog " +
                         std::to_string(fog.start) + " to " + std::to_string(fog.end));
            list_.camera.fogStart = fog.start;
            list_.camera.fogEnd = fog.end;
            RgbaImage image = render(list_);
            auto mix = [&](int box, int sky) {
                return static_cast<int>(std::lround(box + (sky - box) * fog.share));
            };
            expectNear(at(image, 400, 250), {mix(200, 10), mix(100, 20), mix(50, 30)}, 3,
                       "the box's face");
        }
    }
    frontEnd_->setLightPerVertex(rendererDefault);
}

// Smoothing softens a slanted edge's stairs and leaves flat areas exactly as drawn; documents'
// text stays as crisp in a world drawn at half the resolution.
TEST_F(Rendering, EdgeSmoothingAndAScaledWorldKeepFlatColoursAndCrispText) {
    MeshDraw& slanted = box({0, 0, 5}, rgba8(255, 255, 255));
    slanted.model = Mat4::trs({0, 0, 5}, Quat::euler(0, 0, 30), {2, 2, 1});
    const Rect edge{250, 150, 300, 200};
    auto between = [](Rgb c) { return c.r > 40 && c.r < 220; };
    frontEnd_->setEdgeSmoothing(false);
    const int stairs = count(render(list_), edge, between);
    frontEnd_->setEdgeSmoothing(true);
    RgbaImage smooth = render(list_);
    EXPECT_GT(count(smooth, edge, between), stairs + 100) << "the edge is not smoothed";
    expectNear(at(smooth, 400, 250), {255, 255, 255}, 0, "inside the box");
    expectNear(at(smooth, 20, 20), {10, 20, 30}, 0, "the sky");

    list_.meshes.clear();
    UiText printed = label({0, 0, 300, 200}, 40);
    printed.canvas = addPaper();
    printed.color = rgba8(0, 0, 0);
    list_.addText(printed, "Passport 护照 Паспорт");
    const Rect onScreen{300, 200, 200, 100};
    const double crisp = edgeContrast(render(list_), onScreen, 0.1);
    frontEnd_->setRenderScale(0.5f);
    const double scaled = edgeContrast(render(list_), onScreen, 0.1);
    frontEnd_->setRenderScale(1);
    frontEnd_->setEdgeSmoothing(false);
    EXPECT_GT(crisp, 30) << "no text on the paper";
    EXPECT_GT(scaled, 0.9 * crisp) << "the document's text blurs with the world's scale";
}

// A camera of the window's aspect fills a window wider than the layout, the world unstretched;
// at a fixed world resolution it is drawn that coarse and filtered up, the picture and its text
// still at the window's size.
TEST_F(Rendering, ACameraOfTheWindowsAspectFillsItAtAFixedWorldResolution) {
    frontEnd_->setResolution(1000, 500);
    ASSERT_TRUE(waitForDrawable(*frontEnd_, 1000, 500));
    box({0, 0, 5}, rgba8(200, 100, 50));
    list_.addText(label({10, 10, 300, 40}), "Stamp");

    const RgbaImage boxed = render(list_);  // no aspect: the layout area, bars beside it
    expectNear(at(boxed, 50, 250), {0, 0, 0}, 0, "the bar");

    list_.camera.aspect = 2;
    const RgbaImage wide = render(list_);
    expectNear(at(wide, 50, 250), {10, 20, 30}, 0, "the world where the bar was");
    // The box covers the same pixels as in the layout area: 452..548 x 202..298.
    expectNear(at(wide, 455, 250), {200, 100, 50}, 1, "inside the box's left edge");
    expectNear(at(wide, 500, 205), {200, 100, 50}, 1, "inside the box's top edge");
    expectNear(at(wide, 445, 250), {10, 20, 30}, 0, "left of the box");
    expectNear(at(wide, 500, 195), {10, 20, 30}, 0, "above the box");

    // 100 x 50 world pixels: ten picture pixels each, so the box's edge is a ramp. With scaled
    // worlds off (a software renderer's default) the same request draws at the picture's size.
    const bool scaledDefault = frontEnd_->scaledWorld();
    frontEnd_->setWorldResolution(100, 50);
    frontEnd_->setScaledWorld(true);
    const RgbaImage coarse = render(list_);
    frontEnd_->setScaledWorld(false);
    const RgbaImage full = render(list_);
    frontEnd_->setScaledWorld(scaledDefault);
    frontEnd_->setWorldResolution(0, 0);
    frontEnd_->setResolution(kRenderWidth, kRenderHeight);
    ASSERT_TRUE(waitForDrawable(*frontEnd_, kRenderWidth, kRenderHeight));
    EXPECT_EQ(coarse.width, 1000);
    expectNear(at(coarse, 500, 250), {200, 100, 50}, 2, "box centre");
    const Rgb edge = at(coarse, 450, 250);
    EXPECT_TRUE(edge.r > 40 && edge.r < 180) << "a sharp edge at " << edge;
    EXPECT_GT(bright(coarse, {110, 10, 300, 40}), 100) << "the label is drawn";
    expectNear(at(full, 455, 250), {200, 100, 50}, 1, "unscaled: inside the box's left edge");
    expectNear(at(full, 445, 250), {10, 20, 30}, 0, "unscaled: left of the box");
}

}  // namespace
}  // namespace engine
#endif
