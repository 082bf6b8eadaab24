// The desk computer in its test scene (scenes/test/Computer.json): booting from the desk,
// the close-up view and leaving it, switching off, the window buttons, the announcements of
// the day, the desktop's date, and no panel left on screen without anything in it.
#include "game/desk/computer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/preferences.h"
#include "engine/recording_audio.h"
#include "engine/render.h"
#include "engine/render_list.h"
#include "engine/scene_render.h"
#include "engine/type_registry.h"
#include "engine/ui.h"
#include "game/desk/item_info.h"
#include "game/desk/player_desk_controller.h"
#include "game/immigrants/immigrant_manager.h"
#include "test_support.h"

namespace {

using game::Computer;

constexpr float kFrame = 1.0f / 60;
const std::string kDesktop = "/Computer/Display/Desktop";

class ComputerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(engine.loadScene("test/Computer", &error)) << error;
        engine.store().setInt("english", 50);
        pc = engine.findPath("/Computer/Pc")->getComponent<Computer>();
        engine.step(kFrame);
    }

    engine::GameObject& object(const std::string& path) {
        engine::GameObject* o = engine.findPath(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    void press(const std::string& button) {
        engine.input().setButton(button, true);
        engine.step(kFrame);
        engine.input().setButton(button, false);
        engine.step(kFrame);
    }
    int plays(const std::string& clip) { return engine.recordedAudio().count(clip); }
    engine::Color screen() {
        return object("/Computer/Screen").getComponent<engine::MeshRenderer>()->color;
    }
    bool deskCameraOn() { return object("/Desk").getComponent<engine::Camera>()->enabled(); }
    // The desk camera looks at the monitor from the start; "hand" boots or enters it.
    void bootAndWait() {
        press("hand");
        test::run(engine, 24.2f);
        ASSERT_TRUE(shown(kDesktop));
    }
    void enterCloseUp() {
        press("hand");
        ASSERT_TRUE(shown("/ComputerCamera"));
    }

    test::TempEngine env;
    engine::Engine& engine = env.engine();
    Computer* pc = nullptr;
};

TEST_F(ComputerTest, TheScreenIsBlackUntilTheDesktopAppears) {
    EXPECT_EQ(screen(), pc->black);
    press("hand");
    EXPECT_TRUE(pc->isOpen);
    EXPECT_TRUE(shown("/Computer/Display/Boot"));
    EXPECT_TRUE(pc->_audio->enabled());
    test::run(engine, 23.5f);
    EXPECT_FALSE(shown(kDesktop));
    EXPECT_EQ(screen(), pc->black);
    test::run(engine, 0.7f);
    EXPECT_TRUE(shown(kDesktop));
    EXPECT_EQ(screen(), pc->blue);
}

TEST_F(ComputerTest, QuitTwiceWithinHalfASecondLeavesOnce) {
    bootAndWait();
    enterCloseUp();
    EXPECT_FALSE(deskCameraOn());
    engine.step(kFrame);
    EXPECT_FALSE(shown("/UI/Crosshair"));
    EXPECT_EQ(object("/Computer").getComponent<game::ItemInfo>()->itemInfo, "");
    EXPECT_TRUE(object("/Computer/Display").getComponent<engine::Canvas>()->receivesPointer);

    // Looking away, so that the desk does not relabel the computer once it resumes.
    object("/Desk").transform().lookAt({3, 1.6f, 0});
    press("quit");
    test::run(engine, 0.2f);
    press("quit");
    test::run(engine, 0.1f);
    EXPECT_TRUE(shown("/ComputerCamera"));  // still waiting out the 0.5 s
    test::run(engine, 0.3f);
    EXPECT_FALSE(shown("/ComputerCamera"));
    EXPECT_TRUE(deskCameraOn());
    EXPECT_TRUE(shown("/UI/Crosshair"));
    EXPECT_FALSE(pc->shuttingDown());
    EXPECT_TRUE(pc->isOpen);  // leaving the view does not switch off
    // The running computer's label, in the chosen language (English here).
    EXPECT_EQ(object("/Computer").getComponent<game::ItemInfo>()->itemInfo, "OS");
    test::run(engine, 1);
    EXPECT_EQ(plays("cues/pcClose"), 1);
    EXPECT_FALSE(object("/Computer/Display").getComponent<engine::Canvas>()->receivesPointer);
}

TEST_F(ComputerTest, TheExitButtonWorksOnlyInTheCloseUpView) {
    bootAndWait();
    engine.recordedAudio().clear();
    pc->ShutdownBTN();  // at the desk: nothing
    test::run(engine, 1);
    EXPECT_EQ(plays("cues/click") + plays("cues/pcClose"), 0);
    EXPECT_FALSE(pc->shuttingDown());

    enterCloseUp();
    pc->ShutdownBTN();
    pc->ShutdownBTN();  // a second press while leaving is ignored
    test::run(engine, 0.6f);
    EXPECT_FALSE(shown("/ComputerCamera"));
    EXPECT_TRUE(deskCameraOn());
    EXPECT_EQ(plays("cues/click"), 1);
    EXPECT_EQ(plays("cues/pcClose"), 1);
}

TEST_F(ComputerTest, SwitchingOffKeepsTheViewAndTheNextPressBootsAgain) {
    bootAndWait();
    enterCloseUp();
    pc->OpenBottomMenu();
    pc->OpenTextToSpeech();
    pc->OpenMapPanel();
    pc->TurnOffComputer();
    test::run(engine, 0.5f);
    EXPECT_TRUE(shown("/ComputerCamera"));
    EXPECT_FALSE(shown(kDesktop));
    EXPECT_EQ(screen(), pc->black);
    EXPECT_FALSE(pc->isOpen);
    EXPECT_FALSE(pc->_audio->enabled());
    EXPECT_EQ(plays("cues/pcShutdown"), 1);
    EXPECT_FALSE(object(kDesktop + "/StartMenu").activeSelf());
    EXPECT_FALSE(object(kDesktop + "/SpeechWindow").activeSelf());
    EXPECT_TRUE(object(kDesktop + "/MapWindow").activeSelf());  // other windows stay as they were

    press("quit");
    test::run(engine, 0.6f);
    ASSERT_FALSE(shown("/ComputerCamera"));
    press("hand");  // off: a new boot, not the close-up
    EXPECT_FALSE(shown("/ComputerCamera"));
    EXPECT_TRUE(shown("/Computer/Display/Boot"));
    test::run(engine, 23.5f);
    EXPECT_FALSE(shown(kDesktop));
    test::run(engine, 0.7f);
    EXPECT_TRUE(shown(kDesktop));
    EXPECT_EQ(screen(), pc->blue);
}

TEST_F(ComputerTest, WindowButtonsOpenAndCloseTheirWindows) {
    struct Case {
        const char* open;
        const char* close;
        const char* window;
        int clicks;  // clicks for the open and the close together
    } cases[] = {
        {"OpenBottomMenu", "CloseBottomMenu", "StartMenu", 1},
        {"OpenMapPanel", "CloseMapPanel", "MapWindow", 2},
        {"OpenAnnouncementPanel", "CloseAnnouncementPanel", "AnnouncementWindow", 2},
        {"OpenDetailsPanel", "CloseDetailsPanel", "DetailsWindow", 2},
        {"OpenTextToSpeech", "CloseTextToSpeech", "SpeechWindow", 2},
    };
    // The handlers are called as the window buttons bind them, by name.
    auto handler = [&](const char* name) { pc->type().method(name)->call(*pc, nullptr, nullptr); };
    for (const Case& c : cases) {
        engine.recordedAudio().clear();
        engine::GameObject& window = object(kDesktop + "/" + c.window);
        handler(c.open);
        EXPECT_TRUE(window.activeSelf()) << c.window;
        handler(c.close);
        EXPECT_FALSE(window.activeSelf()) << c.window;
        engine.step(kFrame);
        EXPECT_EQ(plays("cues/click"), c.clicks) << c.window;
    }
    object(kDesktop + "/PenaltyWindow").setActive(true);
    handler("ClosePenaltyPanel");
    EXPECT_FALSE(object(kDesktop + "/PenaltyWindow").activeSelf());
}

TEST_F(ComputerTest, TheAnnouncementsOfEveryDayReachedAreShown) {
    auto* queue = object("/ImmigrantManager").getComponent<game::ImmigrantManager>();
    struct Case {
        int section, shown;
    } cases[] = {{3, 3}, {7, 6}, {1, 1}};
    for (const Case& c : cases) {
        for (int n = 1; n <= 6; ++n)
            object(kDesktop + "/AnnouncementWindow/Body/Announcement" + std::to_string(n))
                .setActive(false);
        queue->section = c.section;
        queue->SitDownToForWorkFirstTime();
        for (int n = 1; n <= 6; ++n)
            EXPECT_EQ(object(kDesktop + "/AnnouncementWindow/Body/Announcement" + std::to_string(n))
                          .activeSelf(),
                      n <= c.shown)
                << "day " << c.section << ", announcement " << n;
        EXPECT_TRUE(object(kDesktop + "/NotificationIcon").activeSelf());
        pc->OpenAnnouncementPanel();  // reading them clears the mark
        EXPECT_FALSE(object(kDesktop + "/NotificationIcon").activeSelf());
    }
}

// The announcements are the scene's texts in the chosen language.
TEST_F(ComputerTest, AnnouncementsFollowTheChosenLanguage) {
    auto label = [&] {
        return object(kDesktop + "/AnnouncementWindow/Body/Announcement6/Text")
            .getComponent<engine::Text>()
            ->text;
    };
    object(kDesktop).setActive(true);
    object(kDesktop + "/AnnouncementWindow").setActive(true);
    object(kDesktop + "/AnnouncementWindow/Body/Announcement6").setActive(true);
    engine.step(kFrame);
    EXPECT_EQ(label(), "17.03.1986 — Mass escape in Yeleshi: no citizen of Yeleshi may enter.");
    engine.store().setInt("english", 0);
    engine.store().setInt("german", 50);
    engine.step(kFrame);
    EXPECT_EQ(label(),
              "17.03.1986 — Massenflucht in Yeleshi: Kein Bürger von Yeleshi darf einreisen.");
}

TEST_F(ComputerTest, TheDesktopShowsTheWorkingDaysDate) {
    struct Case {
        int section;
        std::string date;
    } cases[] = {{1, "12.03.1986"}, {3, "14.03.1986"}, {6, "17.03.1986"}, {21, "01.04.1986"}};
    for (const Case& c : cases) EXPECT_EQ(Computer::dateOfSection(c.section), c.date);

    object("/ImmigrantManager").getComponent<game::ImmigrantManager>()->section = 5;
    engine.step(kFrame);
    EXPECT_EQ(object(kDesktop + "/BottomBar/Date").getComponent<engine::Text>()->text,
              "16.03.1986");
}

// The panels the frame draws that hold nothing: a plain rectangle big enough to read as a
// panel (room for a line of text), on its canvas's visible area, with no text, widget, picture
// or smaller shape inside.
std::vector<std::string> emptyPanels(const engine::RenderList& list) {
    // Smaller than a line of text: marks, pointers, progress bars.
    constexpr float kPanelWidth = 40, kPanelHeight = 20;
    auto visible = [&](int canvas) {
        if (canvas == engine::kScreen) return engine::Rect{0, 0, 800, 500};
        const engine::Vec2 size = list.canvases[static_cast<size_t>(canvas)].pixelSize;
        return engine::Rect{0, 0, size.x, size.y};
    };
    std::vector<std::string> empty;
    for (const engine::UiRect& panel : list.rects) {
        const engine::Rect& r = panel.rect;
        if (r.width < kPanelWidth || r.height < kPanelHeight || panel.color.a < 0.05f ||
            panel.texture || !panel.image.empty() || !r.overlaps(visible(panel.canvas)))
            continue;
        auto inside = [&](int canvas, const engine::Rect& box) {
            return canvas == panel.canvas && r.contains(box.center());
        };
        bool holds = false;
        for (const engine::UiText& t : list.texts)
            holds |= inside(t.canvas, t.box) && !list.str(t.text).empty();
        for (const engine::UiWidget& w : list.widgets) holds |= inside(w.canvas, w.rect);
        // A picture, or a mark or bar of its own (a progress bar's fill).
        for (const engine::UiRect& part : list.rects)
            holds |= &part != &panel && inside(part.canvas, part.rect) &&
                     part.rect.width * part.rect.height < r.width * r.height;
        if (!holds)
            empty.push_back("canvas " + std::to_string(panel.canvas) + " at " +
                            std::to_string(r.x) + ", " + std::to_string(r.y) + " size " +
                            std::to_string(r.width) + " x " + std::to_string(r.height));
    }
    return empty;
}

// Through a working spell at the computer and a comparison afterwards, every frame's panels
// hold something: the hint lines that come back after leaving the close-up view, the windows
// left open on the monitor, and the result bar while its outcome waits.
TEST_F(ComputerTest, NoPanelIsLeftOnScreenEmpty) {
    engine::RenderList list;
    std::string moment;
    auto watch = [&](float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            engine.step(kFrame);
            engine::buildRenderList(engine, list);
            const std::vector<std::string> empty = emptyPanels(list);
            ASSERT_TRUE(empty.empty()) << "an empty panel " << moment << ": " << empty.front();
        }
    };
    moment = "while the computer boots";
    press("hand");
    watch(24.2f);
    moment = "in the close-up view";
    enterCloseUp();
    for (const char* open : {"OpenMapPanel", "OpenAnnouncementPanel", "OpenDetailsPanel",
                             "OpenTextToSpeech", "OpenBottomMenu"})
        pc->type().method(open)->call(*pc, nullptr, nullptr);
    object(kDesktop + "/Icons/Diplomats").getComponent<engine::Button>()->Click();
    watch(2);
    EXPECT_TRUE(shown(kDesktop + "/DiplomatsWindow/Frame")) << "the Diplomats window opens";
    moment = "after leaving the computer";
    press("quit");
    watch(3);
    ASSERT_FALSE(shown("/ComputerCamera"));

    moment = "around a comparison";
    auto touch = [&](const std::string& path, const char* button) {
        for (const auto& c : object(path).components())
            if (const engine::MethodInfo* m = c->type().method(button))
                m->call(*c, nullptr, nullptr);
    };
    touch("/Desk/Hand1/Passport/Page", "NAMEBTN");
    touch("/Desk/Hand2/EntryPermit/Page", "NAMEBTN");
    watch(2);
    EXPECT_TRUE(shown("/UI/ResultBar/Label"));
    touch("/Desk/Hand2/EntryPermit/Page", "NAMEBTN");  // the selection taken back
    watch(2);
}

}  // namespace
