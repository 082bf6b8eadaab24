// An immigrant's papers: laying them out on the desk, counting the objects given back and
// releasing the immigrant, and the "Give" label while the player offers it something.
#include "game/immigrants/papers.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/preferences.h"
#include "engine/render.h"
#include "game/desk/item_info.h"
#include "game/desk/player_desk_controller.h"
#include "game/immigrants/drag_drop_script.h"
#include "game/immigrants/immigrant.h"
#include "game/immigrants/work_desk_manager.h"
#include "test_support.h"

using namespace engine;
using Json = nlohmann::json;

namespace {

Json documentObject(const std::string& name, Vec3 position) {
    return {{"name", name},
            {"active", false},
            {"position", {position.x, position.y, position.z}},
            {"components", {{{"type", "Obj"}, {"objName", name}}}}};
}

// An immigrant carrying the named documents as hidden children (a null name is an empty
// entry), the desk's paper spot, the desk and the hand-over.
std::string papersScene(const std::vector<const char*>& documents) {
    Json spawned = Json::array();
    Json children = Json::array();
    for (const char* name : documents) {
        if (!name) {
            spawned.push_back(nullptr);
            continue;
        }
        spawned.push_back(std::string("/Immigrant/") + name);
        children.push_back(documentObject(name, {0, 1, 0}));
    }
    Json scene = {
        {"scene", "PapersTest"},
        {"objects",
         {{{"name", "Immigrant"},
           {"position", {0, 0, 5}},
           {"components",
            {{{"type", "Immigrant"}},
             {{"type", "ItemInfo"}},
             {{"type", "MeshRenderer"}, {"outline", true}},
             {{"type", "Papers"},
              {"spawnedPapers", spawned},
              {"papersSpawnPoint", "/Desk/PaperSpot"},
              {"playerDeskController", "/Desk"},
              {"dragDropScript", "/Desk"},
              {"itemInfo", "/Immigrant"},
              {"outline", "/Immigrant"},
              {"immigrant", "/Immigrant"}}}},
           {"children", children}},
          {{"name", "Desk"},
           {"components", {{{"type", "PlayerDeskController"}}, {{"type", "DragDropScript"}}}},
           {"children",
            {{{"name", "PaperSpot"}, {"position", {2, 0.8f, -1}}, {"rotation", {0, 90, 0}}}}}}}}};
    return scene.dump();
}

class PapersTest : public ::testing::Test {
protected:
    void load(const std::vector<const char*>& documents) {
        ASSERT_TRUE(test::loadScene(engine, papersScene(documents)));
        immigrant = engine.findPath("/Immigrant");
        papers = immigrant->getComponent<game::Papers>();
    }
    // What the hand-over does for every object given to this immigrant.
    void giveBack(const char* document) {
        if (document) engine.destroy(engine.findByName(document));
        --papers->papersCount;
        engine.step(1.0f / 60);
    }
    bool goTime() { return immigrant->getComponent<game::Immigrant>()->goTime; }

    test::TempEngine env;
    Engine& engine = env.engine();
    GameObject* immigrant = nullptr;
    game::Papers* papers = nullptr;
};

TEST_F(PapersTest, LaysEveryDocumentOutOnTheSpotDetachedAndShown) {
    load({"passport", "entrypermit"});
    papers->PapersSpawn();
    GameObject* spot = engine.findPath("/Desk/PaperSpot");
    for (const char* name : {"passport", "entrypermit"}) {
        GameObject* document = engine.findByName(name);
        ASSERT_NE(document, nullptr) << name;
        EXPECT_TRUE(document->activeSelf());
        EXPECT_EQ(document->parent(), nullptr);
        test::expectNear(document->transform().position(), spot->transform().position());
        test::expectNear(document->transform().forward(), spot->transform().forward());
    }
    // The documents no longer follow the immigrant.
    immigrant->transform().setPosition({10, 0, 10});
    test::expectNear(engine.findByName("passport")->transform().position(),
                     spot->transform().position());
}

TEST_F(PapersTest, LayingOutAgainPullsTheDocumentsLeftOnTheDeskBack) {
    load({"passport", "entrypermit"});
    papers->PapersSpawn();
    engine.findByName("entrypermit")->transform().setPosition({-3, 0, 0});
    giveBack("passport");
    papers->PapersSpawn();
    test::expectNear(engine.findByName("entrypermit")->transform().position(),
                     engine.findPath("/Desk/PaperSpot")->transform().position());
}

TEST_F(PapersTest, TheImmigrantMayLeaveOnlyOnceEveryObjectIsBack) {
    load({"passport", "entrypermit", "workpermit"});
    engine.step(1.0f / 60);
    EXPECT_EQ(papers->papersCount, 3);
    papers->PapersSpawn();
    giveBack("passport");  // the stamped passport first only fixes the decision
    giveBack("entrypermit");
    EXPECT_FALSE(goTime());
    giveBack("workpermit");
    EXPECT_TRUE(goTime());
}

// An empty entry is skipped when laying out but still counts: such an immigrant needs one
// more object handed over than it has documents.
TEST_F(PapersTest, AnEmptyEntryNeedsOneMoreObjectHandedOver) {
    load({"passport", nullptr});
    EXPECT_EQ(papers->papersCount, 2);
    papers->PapersSpawn();
    EXPECT_TRUE(engine.findByName("passport")->activeSelf());
    giveBack("passport");
    EXPECT_FALSE(goTime());
    giveBack(nullptr);  // any other object counts as well
    EXPECT_TRUE(goTime());
}

TEST_F(PapersTest, AnImmigrantWithoutDocumentsMayLeaveFromItsFirstFrame) {
    load({});
    engine.step(1.0f / 60);
    EXPECT_TRUE(goTime());
}

TEST_F(PapersTest, KeepsTheImmigrantsHighlightOff) {
    load({});
    engine.step(1.0f / 60);
    EXPECT_FALSE(immigrant->getComponent<MeshRenderer>()->outline);
}

struct GiveCase {
    const char* name;
    bool pointAtImmigrant;
    bool carrying;
    const char* languageFlag;  // nullptr: no flag set
    const char* before;        // the label before the frame
    const char* expected;
};

class GiveLabelTest : public PapersTest, public ::testing::WithParamInterface<GiveCase> {};

TEST_P(GiveLabelTest, LabelsTheImmigrantWhileTheCarriedObjectPointsAtIt) {
    const GiveCase& c = GetParam();
    if (c.languageFlag) engine.store().setInt(c.languageFlag, 50);
    load({});
    auto* desk = engine.findPath("/Desk")->getComponent<game::PlayerDeskController>();
    auto* handOver = engine.findPath("/Desk")->getComponent<game::DragDropScript>();
    desk->hit.object = c.pointAtImmigrant ? immigrant : engine.findPath("/Desk/PaperSpot");
    if (c.carrying) handOver->targetObj = engine.findPath("/Desk/PaperSpot");
    auto* label = immigrant->getComponent<game::ItemInfo>();
    label->itemInfo = c.before;
    engine.step(1.0f / 60);
    EXPECT_EQ(label->itemInfo, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GiveLabelTest,
    ::testing::Values(GiveCase{"English", true, true, "english", "", "Give"},
                      GiveCase{"Chinese", true, true, "simplifiedchinese", "", "给"},
                      GiveCase{"Turkish", true, true, "turkish", "", "Evrağı ver!"},
                      GiveCase{"EmptyHands", true, false, "english", "Give", ""},
                      GiveCase{"PointingElsewhere", false, true, "english", "Give", ""},
                      // No language: the label keeps what it showed while offering...
                      GiveCase{"NoLanguageKeeps", true, true, nullptr, "old", "old"},
                      // ...and is still cleared when not offering.
                      GiveCase{"NoLanguageClears", false, true, nullptr, "old", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
