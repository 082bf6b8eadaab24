// Desktop stand-in for the native side of the phone build: the channel edition's activity and
// the mobile advertising SDK. There is neither on a desktop, so this small component of ours
// answers in their place, so that every ad path of the game can be played and tested here.
//
// As the activity it answers the static field "platformName" with the channel given on the
// command line (`--ad-channel MI|VIVO|OPPO`; without it the field is missing), and takes the
// activity's methods by name. Every call is logged to standard error and kept in `calls`; none
// does anything else, except "ADShowReward": that shows our full-screen sponsor card for
// `cardSeconds` of real time with a Skip button. When the countdown ends the result "Reward"
// is reported, on Skip a text containing "fail"; the result goes out through `onRewardResult`
// (bound in the scene to AdEmpty.ReceiveRewardFromAndroid) as a message, delivered in the
// stand-in's next frame on the main thread, the way a phone's activity posts it.
//
// As the SDK it takes the banner and interstitial requests of the game (showBannerAd,
// showInterstitialAd below); they are logged and kept in `calls`, never shown.
//
// It lives on the ad bridge's object and so is kept across scene loads with it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace engine {
class Engine;
class Text;
}  // namespace engine

namespace game {

class DesktopAdStandIn : public engine::Behaviour {
public:
    // The launch setting that holds the channel "platformName" reports for this run (the
    // program sets it from `--ad-channel`); without it the activity has no such field.
    static constexpr const char* kChannelSetting = "ad-channel";

    engine::ObjectRef card;                   // the sponsor card, hidden until an ad plays
    engine::Ref<engine::Text> countdownText;  // "Reward in 5 s" on the card
    float cardSeconds = 5;                    // real seconds the card runs
    engine::Event onRewardResult;             // receives the result text
    std::vector<std::string> calls;           // every call, oldest first: "ADShowChaPing",
                                              // "ADShowReward(Reward)", "SDK interstitial"

    // --- The activity's side of the wire ---
    // The activity's static string field by name; nothing when it has no such field.
    std::optional<std::string> staticString(std::string_view field) const;
    // Calls an activity method by name, with the one string argument it takes (or none).
    void call(std::string_view method, std::string_view argument = {});
    // The card's Skip button: the ad counts as failed.
    void Skip();

    // --- The SDK's side: fire-and-forget requests ---
    void ShowBannerAd();
    void ShowInterstitialAd();

    // Whether the card is on screen (the window frees the pointer for its Skip button).
    bool cardShowing() const;

    static void describe(engine::TypeBuilder<DesktopAdStandIn>& t);

protected:
    void Awake() override;
    void Update() override;

private:
    void record(std::string call);
    void finishAd(std::string result);

    bool adRunning_ = false;
    float remaining_ = 0;                // real seconds left on the card
    std::optional<std::string> outbox_;  // a result waiting for the next frame
};

// The SDK requests of the game's other parts: forwarded to the stand-in of the running scene,
// and skipped when there is none. Callers check "noads" themselves (progress::adsShown).
void showBannerAd(engine::Engine& engine);
void showInterstitialAd(engine::Engine& engine);

}  // namespace game
