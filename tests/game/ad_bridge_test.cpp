// The ad channel bridge with the desktop stand-in behind it (scenes/menu/ads.json): the
// channel's rules, the rewarded ad and its results, the reward timer's offers, the bridge's
// life across scene loads, and the errors that still reach stderr once it has switched the
// log off.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/ui.h"
#include "game/ads/ad_empty.h"
#include "game/ads/ad_empty_link.h"
#include "game/ads/desktop_ad_stand_in.h"
#include "test_support.h"

using game::AdEmpty;
using game::DesktopAdStandIn;
using game::platformName;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The bridge's area as the menu loads it, with `extra` objects beside it.
std::string bridgeScene(const std::string& extra = "") {
    // Reads the real menu area from the source tree, so a renamed object or changed path there
    // shows up in these tests.
    std::ifstream file(std::string(STAVROSKA_SOURCE_DIR) + "/scenes/menu/ads.json");
    nlohmann::json area = nlohmann::json::parse(file);
    area["scene"] = "Bridge";
    // The extra text must be a JSON array: its elements are appended one by one after the area's
    // own objects.
    if (!extra.empty())
        for (auto& object : nlohmann::json::parse(extra)) area["objects"].push_back(object);
    return area.dump();
}

// Collects the rewards granted through the bridge's by-name request.
class RewardProbe : public engine::Behaviour {
public:
    int granted = 0;
    void Grant() { ++granted; }
    // Binds Grant under its name, which lets a request that carries only the strings "RewardProbe"
    // and "Grant" reach it.
    static void describe(engine::TypeBuilder<RewardProbe>& t) {
        t.method("Grant", &RewardProbe::Grant);
    }
};
ENGINE_COMPONENT(RewardProbe);

class AdBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { load(); }

    // May be called again inside a test: the engine stays the same, the scene is replaced and both
    // pointers are looked up afresh. The single step runs the new objects' first frame before that
    // lookup.
    void load(const std::string& extra = "") {
        ASSERT_TRUE(test::loadScene(engine, bridgeScene(extra)));
        engine.step(kFrame);
        bridge = AdEmpty::Instance.get();
        activity = engine.findObjectOfType<DesktopAdStandIn>();
        ASSERT_TRUE(bridge && activity);
    }
    // Asks for activity in the hierarchy, so an object under a hidden parent counts as not shown.
    // The path has to exist, because the result of the lookup is dereferenced.
    bool shown(const char* path) const { return engine.findPath(path)->activeInHierarchy(); }
    bool dialogShown() const { return shown("/AdEmpty/CustomCanvas/Panel/RewardDialog"); }
    bool cardShown() const { return shown("/AdEmpty/SponsorCard"); }
    engine::Button* button(const char* path) const {
        return engine.findPath(path)->getComponent<engine::Button>();
    }
    void clickYes() { button("/AdEmpty/CustomCanvas/Panel/RewardDialog/Button_Yes")->click(); }
    void clickNo() { button("/AdEmpty/CustomCanvas/Panel/RewardDialog/Button_No")->click(); }
    int money() { return engine.store().getInt("money"); }
    void wait(float seconds) { test::run(engine, seconds, kFrame); }
    // Steps until the reward dialog shows; the game seconds that took, or -1 after `limit`.
    float secondsUntilOffer(float limit) {
        // Measured on the scaled clock, so time spent paused is not part of the result.
        const double start = engine.scaledClock();
        // Two frames are added so that rounding in the division cannot end the loop short of the
        // limit: 70 s is about 4200 frames, and up to 4202 are stepped. Counting frames also ends
        // the loop if the game stays paused. The dialog is checked after a step, so one that is
        // already up gives about one frame, not 0.
        for (int frame = 0; frame < static_cast<int>(limit / kFrame) + 2; ++frame) {
            engine.step(kFrame);
            if (dialogShown()) return static_cast<float>(engine.scaledClock() - start);
        }
        return -1;
    }

    // Must stay above the engine reference, which is initialised from it; members are initialised
    // in the order they are declared.
    test::TempEngine env;
    engine::Engine& engine = env.engine();
    AdEmpty* bridge = nullptr;
    DesktopAdStandIn* activity = nullptr;
};

TEST(AdChannel, TheChannelDecidesTheNativeAndInterstitialCalls) {
    struct Case {
        std::optional<std::string> answer;  // what the activity answers for "platformName"
        platformName channel;
        std::vector<std::string> calls;  // ADShowNative(false), ADShowNative(true), ADShowChaPing
    };
    // No answer and the unlisted name "HUAWEI" both end as VIVO. Of the two native calls and one
    // interstitial made below, VIVO passes one native and the interstitial, MI passes all three,
    // and OPPO passes both natives but no interstitial. The recorded strings carry no argument, so
    // the table shows how many native calls pass, not which.
    const Case cases[] = {
        {std::nullopt, platformName::VIVO, {"ADShowNative", "ADShowChaPing"}},
        {"VIVO", platformName::VIVO, {"ADShowNative", "ADShowChaPing"}},
        {"MI", platformName::MI, {"ADShowNative", "ADShowNative", "ADShowChaPing"}},
        {"OPPO", platformName::OPPO, {"ADShowNative", "ADShowNative"}},
        {"HUAWEI", platformName::VIVO, {"ADShowNative", "ADShowChaPing"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or("no platformName"));
        test::TempEngine env;  // a run of the program: one bridge, detected once
        // Set before the scene loads, so that the answer is in place when the bridge asks for its
        // channel.
        env.engine().setLaunchSetting(DesktopAdStandIn::kChannelSetting, c.answer);
        ASSERT_TRUE(test::loadScene(env.engine(), bridgeScene()));
        env.engine().step(kFrame);
        AdEmpty* bridge = AdEmpty::Instance.get();
        auto* activity = env.engine().findObjectOfType<DesktopAdStandIn>();
        ASSERT_TRUE(bridge && activity);
        EXPECT_EQ(AdEmpty::platform, c.channel);
        // Drops whatever was recorded during start-up, so the comparison below covers just the
        // three calls made here.
        activity->calls.clear();
        bridge->ADShowNative(false);
        bridge->ADShowNative(true);
        bridge->ADShowChaPing();
        EXPECT_EQ(activity->calls, c.calls);
        // The static forms skip the channel rules.
        AdEmpty::ADShowChaPing_Static();
        // OPPO is the telling case: its last recorded call was ADShowNative, so the interstitial
        // can be last only if the static form got past the rule. For the other channels it was
        // last already.
        EXPECT_EQ(activity->calls.back(), "ADShowChaPing");
    }
}

TEST_F(AdBridgeTest, AnEmptyDialogStartsTheAdAtOnceAndTheCardsCountdownRewardsOnce) {
    int rewards = 0;
    // An empty dialog text skips the question, so the ad starts inside this call, without a click
    // or a step.
    bridge->ShowRewardPanel("", [&] { ++rewards; });
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(engine.time().timeScale, 0) << "the game pauses while the ad plays";
    EXPECT_EQ(activity->calls.back(), "ADShowReward(Reward)");
    EXPECT_TRUE(cardShown());

    // The card counts down although the time scale is 0, so its countdown does not use scaled
    // time. The two waits place the checks 0.2 s before its end and 0.1 s after it.
    wait(activity->cardSeconds - 0.2f);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(cardShown());
    wait(0.3f);
    EXPECT_FALSE(cardShown());
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(engine.time().timeScale, 1);

    // The reward is used up: a second "Reward" grants nothing more.
    bridge->ReceiveRewardFromAndroid("Reward");
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdBridgeTest, SkippingFailsTheAdGrantsNothingAndKeepsTheRewardForALaterAd) {
    int rewards = 0;
    bridge->ShowRewardPanel("是否观看广告免费做巴士", [&] { ++rewards; });
    ASSERT_TRUE(dialogShown());
    EXPECT_EQ(engine.findPath("/AdEmpty/CustomCanvas/Panel/RewardDialog/Text_Dialog")
                  ->getComponent<engine::Text>()
                  ->text,
              "是否观看广告免费做巴士");
    EXPECT_EQ(engine.time().timeScale, 1) << "nothing pauses before Yes";
    clickYes();
    EXPECT_FALSE(dialogShown());
    wait(1);
    button("/AdEmpty/SponsorCard/Skip")->click();
    wait(0.1f);
    EXPECT_FALSE(cardShown());
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(engine.time().timeScale, 1);

    // Sends the success message directly, as a later ad would, to show that the callback was still
    // pending after the skip.
    bridge->ReceiveRewardFromAndroid("Reward");
    EXPECT_EQ(rewards, 1) << "a failed ad leaves the reward for the next one";
}

TEST_F(AdBridgeTest, WithoutAnActivityTheGameResumesWhenNoResultComes) {
    engine.destroy(activity);
    // Lets the destruction take effect before the ad is requested.
    engine.step(kFrame);
    int rewards = 0;
    bridge->ShowRewardPanel("", [&] { ++rewards; });
    EXPECT_EQ(engine.time().timeScale, 0);
    // The timeout also has to run while the time scale is 0, or the game would stay paused for
    // good. The checks fall 1 s before the limit and 0.1 s after it.
    wait(AdEmpty::kResultTimeoutSeconds - 1);
    EXPECT_EQ(engine.time().timeScale, 0) << "a slow ad is given its time";
    wait(1.1f);
    EXPECT_EQ(engine.time().timeScale, 1);
    EXPECT_EQ(rewards, 0);
}

TEST_F(AdBridgeTest, TheRewardTimerNeverOffersBeforeItIsStarted) {
    wait(200);
    EXPECT_FALSE(dialogShown());
    // Exactly 0 after 200 s, which is longer than the 180 s to a first offer: the count does not
    // run at all until StartRewardTimer.
    EXPECT_EQ(bridge->Timing, 0);
}

TEST_F(AdBridgeTest, TheFirstOfferComesAfter180SecondsAndAcceptingItPays10Once) {
    engine.store().setInt("money", 15);
    bridge->StartRewardTimer();
    // The tolerance of 0.05 s is three frames.
    EXPECT_NEAR(secondsUntilOffer(200), 180, 0.05);
    // Already set when the first offer appears, before the player has answered it.
    EXPECT_TRUE(bridge->ifTiming1);
    clickYes();
    wait(activity->cardSeconds + 0.2f);
    EXPECT_EQ(money(), 25);
    // Stays well inside the 60 s to the next offer, so neither a second payment nor a new dialog
    // is due: 15 + 10 remains 25.
    wait(30);
    EXPECT_EQ(money(), 25);
    EXPECT_FALSE(dialogShown());
}

TEST_F(AdBridgeTest, DecliningStillMovesOnAndTheNextOfferComes60SecondsAfterTheAnswer) {
    engine.store().setInt("money", 15);
    bridge->StartRewardTimer();
    // The helper returns -1 when no offer comes, so a positive result is enough here.
    ASSERT_GT(secondsUntilOffer(200), 0);
    clickNo();
    EXPECT_FALSE(dialogShown());
    // Timing1 counts from the first offer: declining it does not restart the count.
    EXPECT_NEAR(secondsUntilOffer(70), 60, 0.05);
    wait(5);
    EXPECT_TRUE(dialogShown()) << "a later offer stays until it is answered";
    clickNo();
    // This answer came 5 s after the offer. Declining puts Timing1 back to 0, so the next offer
    // takes 60 s from the answer; counted from the offer it would come after 55 s.
    EXPECT_EQ(bridge->Timing1, 0);
    EXPECT_NEAR(secondsUntilOffer(70), 60, 0.05);

    // A failed ad in the second phase brings the offer straight back.
    clickYes();
    button("/AdEmpty/SponsorCard/Skip")->click();
    wait(0.1f);
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(money(), 15);

    // The later reward pays 10 and restarts the 60 s; the offer does not stand again.
    clickYes();
    wait(1);
    EXPECT_FALSE(dialogShown()) << "not renewed while the ad plays";
    // With the 1 s above, the waits add up to cardSeconds + 1, so the card finished and paid about
    // 1 s ago. That is the 1 expected in Timing1, and it leaves 59 s to the next offer.
    wait(activity->cardSeconds);
    EXPECT_EQ(money(), 25);
    EXPECT_FALSE(dialogShown());
    EXPECT_NEAR(bridge->Timing1, 1, 0.05) << "counted again from the reward, 1 s ago";
    EXPECT_NEAR(secondsUntilOffer(70), 59, 0.05);
}

TEST_F(AdBridgeTest, ABridgeByNameGrantsItsRewardThroughTheBoundMethod) {
    load(R"([{"name": "Bus", "components": [{"type": "RewardProbe"}]}])");
    auto* probe = engine.findPath("/Bus")->getComponent<RewardProbe>();
    // Scenes name this method as a string, so it has to be bound in the bridge's type information
    // as well as exist in C++.
    const engine::MethodInfo* request = bridge->type().method("ShowRewardPanelFor");
    ASSERT_TRUE(request);
    // Malformed requests are refused: nothing shows, nothing is pending.
    for (const char* bad : {"not json", R"({"dialog": "x", "target": "/Bus"})",
                            R"({"dialog": "x", "target": "/Bus", "component": "RewardProbe",
                                "method": "Nope"})"}) {
        // The three requests fail at different depths: text that is not JSON, an object without
        // component and method, and a complete request naming a method that RewardProbe does not
        // bind.
        SCOPED_TRACE(bad);
        bridge->ShowRewardPanelFor(bad);
        EXPECT_FALSE(dialogShown());
    }
    bridge->ShowRewardPanelFor(
        R"({"dialog": "是否观看广告免费做巴士", "target": "/Bus", "component": "RewardProbe",
            "method": "Grant"})");
    ASSERT_TRUE(dialogShown());
    clickYes();
    wait(activity->cardSeconds + 0.2f);
    EXPECT_EQ(probe->granted, 1);
}

TEST_F(AdBridgeTest, OneBridgeLivesAcrossLoadsAndALaterCopyRemovesItself) {
    bridge->StartRewardTimer();
    wait(10);
    // A reference that can be tested for life after the load, which a raw pointer could not.
    const engine::ObjectRef kept = &bridge->gameObject();
    load();  // the menu again, with its own copy of the bridge
    wait(0.1f);
    EXPECT_EQ(AdEmpty::Instance.get(), bridge);
    EXPECT_TRUE(kept);
    int bridges = 0;
    // Adds 1 for each root with the bridge's name, so a copy that failed to remove itself would
    // give 2.
    for (engine::GameObject* root : engine.roots()) bridges += root->name() == "AdEmpty";
    EXPECT_EQ(bridges, 1);
    EXPECT_TRUE(bridge->ifTiming) << "the timer runs on in the next scene";
    // More than the 10 s counted before the load, so neither the scene change nor the second copy
    // reset the timer.
    EXPECT_GT(bridge->Timing, 10);

    // The new scene's bindings reach the kept bridge through its link.
    auto* link = engine.findPath("/AdLink")->getComponent<game::AdEmptyLink>();
    // The request targets the link itself: the link passes it to the kept bridge, the ad plays,
    // and the reward then calls ShowBannerAd on the link. That leaves "SDK banner" as the last
    // recorded call.
    link->ShowRewardPanelFor(R"({"dialog": "?", "target": "/AdLink", "component": "AdEmptyLink",
                                 "method": "ShowBannerAd"})");
    EXPECT_TRUE(dialogShown());
    clickYes();
    wait(activity->cardSeconds + 0.2f);
    EXPECT_EQ(activity->calls.back(), "SDK banner") << "the reward ran";
}

TEST_F(AdBridgeTest, TheLoadingCoversCountRealTime) {
    engine.setTimeScale(0);
    bridge->ShowLoading2();
    EXPECT_TRUE(shown("/AdEmpty/Covers/Loading2"));
    // With the time scale at 0, only a countdown in real time can close the cover. The checks come
    // 0.2 s before its end and 0.1 s after it.
    wait(AdEmpty::kLoading2Seconds - 0.2f);
    EXPECT_TRUE(shown("/AdEmpty/Covers/Loading2"));
    wait(0.3f);
    EXPECT_FALSE(shown("/AdEmpty/Covers/Loading2"));
    engine.setTimeScale(1);
}

TEST_F(AdBridgeTest, TheLogIsOffButLostScenesAndUnsavedProgressStillReachStderr) {
    EXPECT_FALSE(engine.log().enabled());
    testing::internal::CaptureStderr();
    engine.log().info("NEXT IMMIGRANT");
    engine.loadSceneAsync("NoSuchScene");
    // A folder where the store's file must go makes every commit fail, even for root.
    const std::filesystem::path obstacle = env.dataDir() / "preferences.txt";
    std::filesystem::remove(obstacle);
    // The inner folder keeps the obstacle from being empty, so a plain remove or rename cannot
    // clear it out of the way.
    std::filesystem::create_directories(obstacle / "inside");
    engine.store().setInt("money", 99);
    // About twelve frames, enough for a failing save to repeat its message if it reported every
    // time.
    wait(0.2f);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.find("NEXT IMMIGRANT"), std::string::npos);
    EXPECT_NE(errors.find("NoSuchScene"), std::string::npos) << errors;
    const size_t first = errors.find("the preferences could not be saved");
    EXPECT_NE(first, std::string::npos) << errors;
    // Searches from one character past the first hit, so it finds only a second copy of the
    // message.
    EXPECT_EQ(errors.find("the preferences could not be saved", first + 1), std::string::npos)
        << "reported once, not every frame";
    std::filesystem::remove_all(obstacle);
}

TEST(ChannelMarker, ShowsItsObjectOnlyOnOppo) {
    for (const char* channel : {"OPPO", "MI", "VIVO"}) {
        SCOPED_TRACE(channel);
        test::TempEngine env;
        env.engine().setLaunchSetting(DesktopAdStandIn::kChannelSetting, channel);
        ASSERT_TRUE(test::loadScene(
            env.engine(),
            bridgeScene(R"([{"name": "Native", "components": [{"type": "plat"}]}])")));
        test::run(env.engine(), 0.1f);
        // The conversion to std::string makes this a comparison of text; two character pointers
        // would be compared by address.
        EXPECT_EQ(env.engine().findPath("/Native")->activeSelf(), std::string(channel) == "OPPO");
    }
}

}  // namespace
