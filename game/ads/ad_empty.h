// The ad channel bridge: the one object through which the game talks to the advertising code
// of its channel edition (on a phone, the application's activity; on the desktop our stand-in,
// DesktopAdStandIn), plus the reward dialog and the reward timer built on top of it.
//
// One bridge lives for the whole run. The menu scene creates it and it is kept across scene
// loads; a bridge created while another is live (the menu loaded again) destroys its own object
// at once.
//
// The rewarded ad: ShowRewardPanel(text, action) shows the reward dialog ("Text_Dialog" under
// "CustomCanvas/Panel/RewardDialog"); Yes pauses the game (time scale 0) and asks the activity
// for "ADShowReward"; the activity answers through ReceiveRewardFromAndroid: "Reward" runs the
// action once, a text containing "fail" grants nothing; either way the game resumes. A result
// that has not come within kResultTimeoutSeconds of real time counts as failed, so the game
// never stays paused for good.
//
// The reward timer (started by the menu's Start Game, StartRewardTimer) offers 10 money after
// 180 s of game time, then 60 s after each answer to a later offer.
//
// Other parts reach the bridge by bound name through their scene's AdEmptyLink (/AdLink), which
// passes each call on to AdEmpty.Instance; in C++ they call AdEmpty::Instance directly, e.g.
// ShowRewardPanel(dialog, action).
//
// All texts of the bridge are Chinese only, whatever the language flags say.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace game {

class DesktopAdStandIn;

// The channel: the type of AdEmpty::platform. VIVO is also what an undetected channel reads as.
enum class platformName { VIVO = 0, MI = 1, OPPO = 2 };

class AdEmpty : public engine::Behaviour {
public:
    // The one live bridge; absent before the first one starts.
    static engine::Ref<AdEmpty> Instance;
    // The channel, detected when the live bridge is created; VIVO until then.
    static platformName platform;

    bool AdTag = false;         // set at start and before each rewarded ad; read by nobody
    float delayShowTime = 300;  // kept from the channel edition; read by nobody
    float loopShowTime = 30;    // kept from the channel edition; read by nobody
    // Found the first time each is needed (see the header comment), then kept.
    engine::ObjectRef loopDialog;
    engine::ObjectRef rewardDialog;
    engine::ObjectRef canvas;
    engine::ObjectRef Loading1;  // full-screen loading cover when a game starts
    engine::ObjectRef Loading2;  // full-screen loading cover when an ending returns to the menu
    float Timing = 0;            // game seconds towards the first offer
    bool ifTiming = false;       // the reward timer runs
    float Timing1 = 0;           // game seconds towards each later offer
    bool ifTiming1 = false;      // the timer is in its second phase
    bool ififif = false;         // a later offer was made, so No restarts Timing1

    static constexpr float kFirstOfferSeconds = 180;
    static constexpr float kLaterOfferSeconds = 60;
    static constexpr int kRewardMoney = 10;
    static constexpr float kLoading1Seconds = 30;  // real seconds
    static constexpr float kLoading2Seconds = 3;   // real seconds
    // Real seconds after Yes without a result from the activity before the ad counts as
    // failed and the game resumes: far longer than any ad runs.
    static constexpr float kResultTimeoutSeconds = 120;

    // --- The reward dialog ---
    // An empty `dialog` starts the rewarded ad at once; otherwise the dialog shows `dialog`
    // and the ad starts on Yes. `action` runs when that ad (or a later one) completes.
    void ShowRewardPanel(std::string dialog, std::function<void()> action);
    // The same for callers that know the bridge only by name (see the header comment). A
    // malformed request is logged as an error and shows nothing.
    void ShowRewardPanelFor(std::string request);
    void Btn_Yes();
    void Btn_No();
    // The loop dialog's buttons: Yes plays a rewarded ad with nothing to grant, No hides it
    // and asks for a channel interstitial. Nothing opens that dialog.
    void LoopBtn_Yes();
    void LoopBtn_No();
    // The activity's report of a rewarded ad: "Reward", or a text containing "fail".
    void ReceiveRewardFromAndroid(std::string rewardIndex);
    // Whether the player answers the bridge now: its reward dialog is shown or an ad plays.
    bool holdsPointer() const;

    // --- Loading covers: shown now, hidden after their real seconds (time scale ignored) ---
    void Input(engine::ObjectRef panel);
    void Input2(engine::ObjectRef panel);
    void ShowLoading1() { Input(Loading1); }
    void ShowLoading2() { Input2(Loading2); }

    // --- The reward timer ---
    void StartRewardTimer() { ifTiming = true; }

    // --- Activity calls, with the channel rules ---
    void ADShowKaiPing();
    void ADShowBanner();
    void ADShowReward(std::string award);
    // "ADShowNative" only on MI or when `apply` is set.
    void ADShowNative(bool apply);
    void ADShowNative_IntervalTime();
    void ADShowNative_IntervalNumber();
    // The channel interstitial: "ADShowChaPing", on OPPO "ADShowNative" instead.
    void ADShowChaPing();
    void ADShowQuit();
    void ADShowMoreExciting();
    void ADShowMobileType();
    void YinSiZhengCe();
    void Btn_EnableShowBanner();
    void Btn_DisableShowBanner();
    void Btn_CloseNativeAd();

    // The same activity methods called directly, without the channel rules. No-ops while no
    // bridge is live.
    static void ADShowKaiPing_Static();
    static void ADShowBanner_Static();
    static void ADShowNative_Static();
    static void ADShowNative_IntervalTime_Static();
    static void ADShowNative_IntervalNumber_Static();
    static void ADShowChaPing_Static();
    static void ADShowQuit_Static();
    static void ADShowMoreExciting_Static();
    static void ADShowMobileType_Static();
    static void YinSiZhengCe_Static();

    static void describe(engine::TypeBuilder<AdEmpty>& t);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // The activity of this platform; nullptr when there is none (every call is then a no-op).
    DesktopAdStandIn* activity() const;
    void callActivity(std::string_view method, std::string_view argument = {});
    static void callLiveActivity(std::string_view method);
    void detectChannel();
    // Pauses the game, hides `dialog` and asks the activity for a rewarded ad.
    void startRewardedAd(engine::ObjectRef& dialog);
    void hideDialog(engine::ObjectRef& dialog) const;
    // Finds "CustomCanvas/Panel/<name>" and binds its buttons to the handlers, once.
    engine::GameObject* findDialog(engine::ObjectRef& cache, std::string_view name,
                                   std::string_view yes, std::string_view no);
    void offerMoney(bool first);
    engine::Routine showFor(engine::ObjectRef panel, float realSeconds);

    std::function<void()> onReward;  // the reward of the current rewarded ad; empty: none
    bool awaitingResult_ = false;    // Yes was answered and no result has come yet
    float resultWait_ = 0;           // real seconds since then
};

}  // namespace game

ENGINE_ENUM_NAMES(game::platformName, "VIVO", "MI", "OPPO");
