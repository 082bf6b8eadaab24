// What the booth's scene content shows at the desk (scenes/main/booth.json, through test/Desk):
// the stamp marks as ink on the page, the desk's hint lines each on a place of its own, the
// computer's Diplomats window and its running label in the chosen language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/desk/computer.h"
#include "game/desk/item_info.h"
#include "game/desk/player_desk_controller.h"
#include "game/desk/tips_managers_for_desk.h"
#include "game/desk/tooltip_for_desk.h"
#include "test_support.h"

namespace {

using engine::GameObject;

class BoothContent : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(engine.loadScene("test/Desk", &error)) << error;
        engine.step(1.0f / 60);
    }
    GameObject& object(const std::string& path) {
        GameObject* o = engine.findPath(path);
        if (!o) throw std::runtime_error("no " + path);
        return *o;
    }
    // Every object under `root`, itself included.
    static void collect(GameObject& root, std::vector<GameObject*>& out) {
        out.push_back(&root);
        for (GameObject* child : root.children()) collect(*child, out);
    }

    test::TempEngine env;
    engine::Engine& engine = env.engine();
};

TEST_F(BoothContent, StampMarksAreFlatInkWithTheStampsWord) {
    const auto* desk = engine.findObjectOfType<game::PlayerDeskController>();
    ASSERT_NE(desk, nullptr);
    const struct {
        const engine::Template* mark;
        const char* word;
    } cases[] = {{&desk->p_approved, "APPROVED"}, {&desk->p_denied, "DENIED"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        // Placed as the desk places a mark on a page lying on the table.
        GameObject* mark =
            engine.instantiate(*c.mark, {0, 0.81f, 2.8f}, engine::Quat::euler(90, 0, -90));
        ASSERT_NE(mark, nullptr);
        std::vector<GameObject*> parts;
        collect(*mark, parts);
        int words = 0, flatInk = 0;
        for (GameObject* part : parts) {
            EXPECT_EQ(part->getComponent<engine::MeshRenderer>(), nullptr)
                << part->name() << ": a body standing out of the page";
            if (const engine::Text* text = part->getComponent<engine::Text>())
                words += text->text == c.word;
            if (part->getComponent<engine::Canvas>())
                // Ink lies in the page: the canvas's face points straight up or down.
                flatInk += std::abs(part->transform().forward().y) > 0.999f;
        }
        EXPECT_EQ(words, 1);
        EXPECT_EQ(flatInk, 1);
    }
}

// The desk's hint lines never cover one another: each has its own place, except hints that
// never apply together, which share one, and there the newest one shows.
TEST_F(BoothContent, EachHintHasItsPlaceAndTheNewestWinsASharedOne) {
    auto* tips = engine.findObjectOfType<game::TipsManagersForDesk>();
    ASSERT_NE(tips, nullptr);
    const std::vector<const engine::ObjectRef*> hints = {
        &tips->stamptips,       &tips->dropItemTips,      &tips->documentsTips,
        &tips->auditModeButton, &tips->dragDocumentsTips, &tips->exitComputerTips,
        &tips->exitSniperTips};
    const engine::Rect tooltip = engine::uiRectOf(object("/DeskCanvas/Tooltip"));
    const engine::Rect info = engine::uiRectOf(object("/DeskCanvas/Info"));
    for (std::size_t i = 0; i < hints.size(); ++i) {
        ASSERT_NE(hints[i]->get(), nullptr);
        const engine::Rect a = engine::uiRectOf(*hints[i]->get());
        SCOPED_TRACE(hints[i]->get()->name());
        EXPECT_FALSE(a.overlaps(tooltip)) << "under the pop-up";
        EXPECT_FALSE(a.overlaps(info)) << "under the pointed item's name";
        EXPECT_LE(a.y + a.height, engine::kRenderHeight * 0.5f)
            << "in the lower half, where the held documents are";
        for (std::size_t j = i + 1; j < hints.size(); ++j) {
            const bool sharedPlace =
                hints[i] == &tips->exitComputerTips && hints[j] == &tips->exitSniperTips;
            if (!sharedPlace) {
                EXPECT_FALSE(a.overlaps(engine::uiRectOf(*hints[j]->get())))
                    << "covers " << hints[j]->get()->name();
            }
        }
    }
    tips->_openpctips();
    tips->_opensnipertips();
    EXPECT_FALSE(tips->exitComputerTips.get()->activeSelf());
    EXPECT_TRUE(tips->exitSniperTips.get()->activeSelf());
    tips->_openpctips();
    EXPECT_TRUE(tips->exitComputerTips.get()->activeSelf());
    EXPECT_FALSE(tips->exitSniperTips.get()->activeSelf());
}

// The pop-up's plate shows with its text, so that it reads over a held document, and goes
// with it, so that no empty panel is left.
TEST_F(BoothContent, ThePopUpsPlateComesAndGoesWithItsText) {
    auto* tooltip = engine.findObjectOfType<game::TooltipForDesk>();
    ASSERT_NE(tooltip, nullptr);
    engine::Animator* popUp = tooltip->anim.get();
    ASSERT_NE(popUp, nullptr) << "the pop-up has no animator to show its plate";
    GameObject& plate = object("/DeskCanvas/TooltipPlate/Plate");
    EXPECT_FALSE(plate.activeInHierarchy());
    // The ray rests on nothing here, so the tooltip would close the pop-up at once.
    tooltip->setEnabled(false);
    popUp->setBool("on", true);  // as ShowTooltip does
    test::run(engine, 0.1f);
    EXPECT_TRUE(plate.activeInHierarchy());
    popUp->setBool("on", false);  // as CloseToolTip does
    test::run(engine, 0.1f);
    EXPECT_FALSE(plate.activeInHierarchy());
}

TEST_F(BoothContent, TheDiplomatsButtonOpensItsWindowAndItsCrossClosesIt) {
    object("/Monitor/Display/Desktop").setActive(true);
    object("/Monitor/Display/Desktop/Icons/Diplomats").setActive(true);
    GameObject& frame = object("/Monitor/Display/Desktop/DiplomatsWindow/Frame");
    EXPECT_FALSE(frame.activeInHierarchy());
    object("/Monitor/Display/Desktop/Icons/Diplomats").getComponent<engine::Button>()->Click();
    test::run(engine, 0.1f);
    EXPECT_TRUE(frame.activeInHierarchy());
    object("/Monitor/Display/Desktop/DiplomatsWindow/Frame/TitleBar/Close")
        .getComponent<engine::Button>()
        ->Click();
    test::run(engine, 0.1f);
    EXPECT_FALSE(frame.activeInHierarchy());
}

// Leaving the computer puts the desk's label for it back in the player's language.
TEST_F(BoothContent, LeavingTheComputerLabelsItInTheChosenLanguage) {
    auto* pc = engine.findObjectOfType<game::Computer>();
    ASSERT_NE(pc, nullptr);
    const struct {
        const char* flag;
        const char* label;
    } cases[] = {{"english", "OS"}, {"simplifiedchinese", "操作系统"}, {"russian", "OS"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flag);
        for (const char* flag : {"english", "simplifiedchinese", "russian"})
            engine.store().setInt(flag, std::string(flag) == c.flag ? 50 : 0);
        pc->Shotdown();
        EXPECT_EQ(pc->itemInfo.get()->itemInfo, c.label);
    }
}

}  // namespace
