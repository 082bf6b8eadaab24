/*
 * Carries a rewarded ad from offer to result, times the money offers and passes other ad requests
 * to the activity by method name. An offer stores its action in onReward; accepting it pauses the
 * game and sets awaitingResult_; ReceiveRewardFromAndroid ends the wait, runs the action on
 * success and restores the time scale. Update supplies a failure when no result comes, and it also
 * advances the offer timer. Dialogs are looked up on first use, and their buttons are bound by the
 * names registered in describe, so those names have to agree.
 */
#include "game/ads/ad_empty.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/time.h"
#include "engine/ui.h"
#include "game/ads/desktop_ad_stand_in.h"
#include "game/progress/progress_keys.h"

namespace game {

engine::Ref<AdEmpty> AdEmpty::Instance;
platformName AdEmpty::platform = platformName::VIVO;

namespace {
// The timer's offer: "Watch an ad to get 10 money?"
constexpr const char* kMoneyOffer = "是否观看广告获取10元钱";
// Used both as the name of a child object and as a tag in findDialog.
constexpr const char* kCanvasName = "CustomCanvas";
}  // namespace

// --- Start-up ----------------------------------------------------------------------------------

void AdEmpty::Awake() {
    // Drops any value the field already had, so the timer waits for StartRewardTimer.
    ifTiming = false;
    // A second bridge leaves before it touches Instance or platform, so the live one keeps its
    // channel and its pending reward.
    if (AdEmpty* live = Instance.get(); live && live != this) {
        engine().destroy(&gameObject());
        return;
    }
    Instance = this;
    engine().keepAcrossLoads(&gameObject());
    platform = platformName::VIVO;  // the first bridge of a run starts from the default
    detectChannel();
}

// The comparison is exact; a missing activity, a missing name or an unknown one leaves the VIVO
// that Awake has just set.
void AdEmpty::detectChannel() {
    DesktopAdStandIn* side = activity();
    if (!side) return;
    const std::optional<std::string> name = side->staticString("platformName");
    if (!name) return;
    if (*name == "MI")
        platform = platformName::MI;
    else if (*name == "VIVO")
        platform = platformName::VIVO;
    else if (*name == "OPPO")
        platform = platformName::OPPO;
}

void AdEmpty::Start() {
    // The channel edition's release switches the diagnostic log off for the whole run; the
    // engine still writes its errors (a lost scene, a store that cannot be saved) to stderr.
    engine().log().setEnabled(false);
    // Puts the timer in its first phase, so the first offer is measured by Timing and not by
    // Timing1.
    ifTiming1 = false;
    AdTag = true;
}

// The activity is looked up on every call and not kept, with a component on the bridge's own
// object preferred to one elsewhere.
DesktopAdStandIn* AdEmpty::activity() const {
    if (auto* own = gameObject().getComponent<DesktopAdStandIn>()) return own;
    return engine().findObjectOfType<DesktopAdStandIn>();
}

void AdEmpty::callActivity(std::string_view method, std::string_view argument) {
    if (DesktopAdStandIn* side = activity()) side->call(method, argument);
}

void AdEmpty::callLiveActivity(std::string_view method) {
    if (AdEmpty* bridge = Instance.get()) bridge->callActivity(method);
}

// --- The reward dialog -------------------------------------------------------------------------

engine::GameObject* AdEmpty::findDialog(engine::ObjectRef& cache, std::string_view name,
                                        std::string_view yes, std::string_view no) {
    // A cached dialog of a scene that has since been unloaded reads as absent: look again.
    if (engine::GameObject* found = cache.get()) return found;
    // A canvas under the bridge's own object wins over a tagged one elsewhere.
    if (!canvas) {
        engine::GameObject* own = gameObject().findChild(kCanvasName);
        canvas = own ? own : engine().findWithTag(kCanvasName);
    }
    engine::GameObject* root = canvas.get();
    engine::GameObject* dialog = root ? root->findChild("Panel/" + std::string(name)) : nullptr;
    // A failed search is not cached, so the next offer tries again.
    if (!dialog) return nullptr;
    // Filling the cache also keeps the binding below to once per dialog object: a second pass
    // would add a second binding, and one click would then run its handler twice.
    cache = dialog;
    auto bind = [&](std::string_view child, std::string_view handler) {
        engine::GameObject* buttonObject = dialog->findChild(child);
        auto* button = buttonObject ? buttonObject->getComponent<engine::Button>() : nullptr;
        // A missing button is skipped, and the dialog is still returned and can be shown.
        if (!button) return;
        engine::EventBinding binding;
        binding.target = engine::Ref<engine::Behaviour>(this);
        // The handler is looked up by its registered name, so "Btn_Yes" and "Btn_No" must stay in
        // describe.
        binding.method = type().method(handler);
        button->onClick.bindings.push_back(std::move(binding));
    };
    bind("Button_Yes", yes);
    bind("Button_No", no);
    return dialog;
}

void AdEmpty::hideDialog(engine::ObjectRef& dialog) const {
    if (engine::GameObject* shown = dialog.get()) shown->setActive(false);
}

void AdEmpty::ShowRewardPanel(std::string dialog, std::function<void()> action) {
    if (dialog.empty()) {
        // Stored before the ad starts, because a result that arrives during that call must already
        // find its reward.
        onReward = std::move(action);
        startRewardedAd(rewardDialog);
        return;
    }
    if (engine::GameObject* panel = findDialog(rewardDialog, "RewardDialog", "Btn_Yes", "Btn_No")) {
        if (engine::GameObject* textObject = panel->findChild("Text_Dialog"))
            if (auto* label = textObject->getComponent<engine::Text>()) label->text = dialog;
        panel->setActive(true);
    }
    // Only one reward is held at a time: a new offer replaces the action of an earlier one that
    // was not paid out.
    onReward = std::move(action);
}

void AdEmpty::ShowRewardPanelFor(std::string request) {
    // The last argument turns exceptions off: malformed text gives a discarded value, which is not
    // an object, so every field reads as empty and the request is refused below.
    const nlohmann::json parsed = nlohmann::json::parse(request, nullptr, false);
    auto text = [&](const char* key) -> std::string {
        if (!parsed.is_object() || !parsed.contains(key) || !parsed[key].is_string()) return {};
        return parsed[key].get<std::string>();
    };
    const std::string targetPath = text("target"), component = text("component"),
                      method = text("method");
    // The type and method are resolved now, so a wrong name is reported at the time of the request
    // and not after the player has watched an ad.
    const engine::TypeInfo* targetType = engine::TypeRegistry::instance().find(component);
    const engine::MethodInfo* reward = targetType ? targetType->method(method) : nullptr;
    // "dialog" is not checked here. If it is missing or not a string it reads as empty, and
    // ShowRewardPanel then starts the ad at once without asking.
    if (targetPath.empty() || !reward || !reward->argumentKind.empty()) {
        engine().log().error(
            "AdEmpty.ShowRewardPanelFor: expected {\"dialog\", \"target\", "
            "\"component\", \"method\" of a method without argument}, got " +
            request);
        return;
    }
    // The reward finds its target when it is granted: it may be in a scene loaded since.
    ShowRewardPanel(text("dialog"), [this, targetPath, targetType, reward] {
        engine::GameObject* target = engine().findPath(targetPath);
        // A target that no longer exists gives an empty list, so nothing is called. Otherwise the
        // first component of the wanted type gets the call, and the return keeps a second one from
        // being rewarded too.
        for (engine::Behaviour* c : target ? target->getComponents<engine::Behaviour>()
                                           : std::vector<engine::Behaviour*>{})
            if (targetType->isInstance(*c)) {
                reward->call(*c, nullptr, nullptr);
                return;
            }
    });
}

void AdEmpty::startRewardedAd(engine::ObjectRef& dialog) {
    engine().setTimeScale(0);
    hideDialog(dialog);
    AdTag = true;
    // The wait is set up before the request goes out, because the activity may answer within the
    // call; set afterwards, the flag would stay on with no result left to come. If there is no
    // activity, the request goes nowhere and Update ends the wait after 120 real seconds.
    awaitingResult_ = true;
    resultWait_ = 0;
    ADShowReward("Reward");
}

void AdEmpty::Btn_Yes() { startRewardedAd(rewardDialog); }

void AdEmpty::Btn_No() {
    hideDialog(rewardDialog);
    // Before any later offer has been made, No leaves Timing1 counting. The stored reward is kept
    // in either case.
    if (ififif) Timing1 = 0;
}

void AdEmpty::LoopBtn_Yes() {
    // Without this, a reward left over from a declined or failed offer would be paid by this ad.
    onReward = nullptr;
    startRewardedAd(loopDialog);
}

void AdEmpty::LoopBtn_No() {
    hideDialog(loopDialog);
    ADShowChaPing();
}

void AdEmpty::ReceiveRewardFromAndroid(std::string rewardIndex) {
    // Cleared before the reward runs: an action that starts another ad sets the flag again, and
    // clearing it afterwards would lose that wait.
    awaitingResult_ = false;
    // A text containing "fail" grants nothing and keeps the reward for a later ad; so does any
    // other text but "Reward".
    if (rewardIndex == "Reward" && onReward) {
        // Cleared before it runs: the action may open a new offer with a new reward.
        std::function<void()> reward = std::move(onReward);
        // A moved-from std::function is not guaranteed to be empty, so it is emptied explicitly.
        onReward = nullptr;
        reward();
    }
    engine().setTimeScale(1);
}

bool AdEmpty::holdsPointer() const {
    if (awaitingResult_) return true;
    // Reads the cached dialogs without searching for them: one that was never looked up counts as
    // not shown, as does one under an inactive parent.
    engine::GameObject* reward = rewardDialog.get();
    engine::GameObject* loop = loopDialog.get();
    return (reward && reward->activeInHierarchy()) || (loop && loop->activeInHierarchy());
}

// --- The reward timer --------------------------------------------------------------------------

void AdEmpty::offerMoney(bool first) {
    // The two offers pay the same and differ only in the timer state they touch. Both actions run
    // on a "Reward" result, not when the player presses Yes.
    if (first) {
        ShowRewardPanel(kMoneyOffer, [this] {
            progress::addMoney(store(), kRewardMoney);
            Timing = 0;
            ifTiming1 = true;
        });
    } else {
        ShowRewardPanel(kMoneyOffer, [this] {
            progress::addMoney(store(), kRewardMoney);
            // Reset only once the money is paid. After a failed ad Timing1 is still at 60 or more,
            // so Update makes the offer again.
            Timing1 = 0;
        });
    }
}

void AdEmpty::Update() {
    if (awaitingResult_) {
        // Real time: the game itself is paused while the ad plays.
        resultWait_ += time().unscaledDeltaTime;
        // The timeout takes the same path as a real report. Its text is not "Reward", so the game
        // resumes, nothing is paid and onReward is kept.
        if (resultWait_ >= kResultTimeoutSeconds) ReceiveRewardFromAndroid("fail: no result");
    }
    // The wait above comes before this return, so an ad started while the timer is off can still
    // time out.
    if (!ifTiming) return;
    if (!ifTiming1) {
        Timing += time().deltaTime;
        if (Timing >= kFirstOfferSeconds) {
            offerMoney(true);
            // The phase changes when the offer is made, not when it is answered. With Timing1 at
            // 0, a first offer at 180 s of game time is followed by the next at about 240 s, even
            // if the first was declined.
            ifTiming1 = true;
        }
    } else {
        Timing1 += time().deltaTime;
        // Renewed every frame until the later reward or No resets Timing1; but not while the
        // accepted ad plays, or the offer would stand again once its reward had been paid,
        // and a second Yes would show an ad with nothing left to grant.
        if (Timing1 >= kLaterOfferSeconds && !awaitingResult_) {
            offerMoney(false);
            // From here on, No in the reward dialog sets Timing1 back to 0, which puts the next
            // offer 60 s of game time later.
            ififif = true;
        }
    }
}

// --- Loading covers ----------------------------------------------------------------------------

engine::Routine AdEmpty::showFor(engine::ObjectRef panel, float realSeconds) {
    // The reference is taken by value because the routine goes on after its caller has returned.
    // It is resolved again after the wait, since the panel may have gone in the meantime.
    if (engine::GameObject* shown = panel.get()) shown->setActive(true);
    co_await engine::waitRealSeconds(realSeconds);
    if (engine::GameObject* shown = panel.get()) shown->setActive(false);
}

void AdEmpty::Input(engine::ObjectRef panel) { startRoutine(showFor(panel, kLoading1Seconds)); }
void AdEmpty::Input2(engine::ObjectRef panel) { startRoutine(showFor(panel, kLoading2Seconds)); }

// --- Activity calls ----------------------------------------------------------------------------

void AdEmpty::ADShowKaiPing() { callActivity("ADShowKaiPing"); }
void AdEmpty::ADShowBanner() { callActivity("ADShowBanner"); }
void AdEmpty::ADShowReward(std::string award) { callActivity("ADShowReward", award); }
void AdEmpty::ADShowNative(bool apply) {
    // On VIVO or OPPO with `apply` false, nothing is sent.
    if (platform == platformName::MI || apply) callActivity("ADShowNative");
}
void AdEmpty::ADShowNative_IntervalTime() { callActivity("ADShowNative_IntervalTime"); }
void AdEmpty::ADShowNative_IntervalNumber() { callActivity("ADShowNative_IntervalNumber"); }
void AdEmpty::ADShowChaPing() {
    callActivity(platform == platformName::OPPO ? "ADShowNative" : "ADShowChaPing");
}
void AdEmpty::ADShowQuit() { callActivity("ADShowQuit"); }
// The activity goes by the string, which differs from the method's name here and in the calls that
// show, hide or close ads below.
void AdEmpty::ADShowMoreExciting() { callActivity("MoreExciting"); }
void AdEmpty::ADShowMobileType() { callActivity("ADShowMobileType"); }
void AdEmpty::YinSiZhengCe() { callActivity("YinSiZhengCe"); }
void AdEmpty::Btn_EnableShowBanner() { callActivity("EnableShowBanner"); }
void AdEmpty::Btn_DisableShowBanner() { callActivity("DisableShowBanner"); }
void AdEmpty::Btn_CloseNativeAd() { callActivity("DestroyNativeAd"); }

void AdEmpty::ADShowKaiPing_Static() { callLiveActivity("ADShowKaiPing"); }
void AdEmpty::ADShowBanner_Static() { callLiveActivity("ADShowBanner"); }
void AdEmpty::ADShowNative_Static() { callLiveActivity("ADShowNative"); }
void AdEmpty::ADShowNative_IntervalTime_Static() { callLiveActivity("ADShowNative_IntervalTime"); }
void AdEmpty::ADShowNative_IntervalNumber_Static() {
    callLiveActivity("ADShowNative_IntervalNumber");
}
// On OPPO this still sends "ADShowChaPing", where the member function would send "ADShowNative".
void AdEmpty::ADShowChaPing_Static() { callLiveActivity("ADShowChaPing"); }
void AdEmpty::ADShowQuit_Static() { callLiveActivity("ADShowQuit"); }
void AdEmpty::ADShowMoreExciting_Static() { callLiveActivity("MoreExciting"); }
void AdEmpty::ADShowMobileType_Static() { callLiveActivity("ADShowMobileType"); }
void AdEmpty::YinSiZhengCe_Static() { callLiveActivity("YinSiZhengCe"); }

// Fields and methods listed here can be reached by name, so renaming a string breaks whatever
// binds to it, findDialog included. ShowRewardPanel is absent, and callers by name use
// ShowRewardPanelFor, which takes a single string in place of a std::function.
void AdEmpty::describe(engine::TypeBuilder<AdEmpty>& t) {
    t.field("AdTag", &AdEmpty::AdTag);
    t.field("delayShowTime", &AdEmpty::delayShowTime);
    t.field("loopShowTime", &AdEmpty::loopShowTime);
    t.field("loopDialog", &AdEmpty::loopDialog);
    t.field("rewardDialog", &AdEmpty::rewardDialog);
    t.field("canvas", &AdEmpty::canvas);
    t.field("Loading1", &AdEmpty::Loading1);
    t.field("Loading2", &AdEmpty::Loading2);
    t.field("Timing", &AdEmpty::Timing);
    t.field("ifTiming", &AdEmpty::ifTiming);
    t.field("Timing1", &AdEmpty::Timing1);
    t.field("ifTiming1", &AdEmpty::ifTiming1);
    t.field("ififif", &AdEmpty::ififif);
    t.method("ShowRewardPanelFor", &AdEmpty::ShowRewardPanelFor);
    t.method("Btn_Yes", &AdEmpty::Btn_Yes);
    t.method("Btn_No", &AdEmpty::Btn_No);
    t.method("LoopBtn_Yes", &AdEmpty::LoopBtn_Yes);
    t.method("LoopBtn_No", &AdEmpty::LoopBtn_No);
    t.method("ReceiveRewardFromAndroid", &AdEmpty::ReceiveRewardFromAndroid);
    t.method("ShowLoading1", &AdEmpty::ShowLoading1);
    t.method("ShowLoading2", &AdEmpty::ShowLoading2);
    t.method("StartRewardTimer", &AdEmpty::StartRewardTimer);
    t.method("ADShowKaiPing", &AdEmpty::ADShowKaiPing);
    t.method("ADShowBanner", &AdEmpty::ADShowBanner);
    t.method("ADShowReward", &AdEmpty::ADShowReward);
    t.method("ADShowNative", &AdEmpty::ADShowNative);
    t.method("ADShowNative_IntervalTime", &AdEmpty::ADShowNative_IntervalTime);
    t.method("ADShowNative_IntervalNumber", &AdEmpty::ADShowNative_IntervalNumber);
    t.method("ADShowChaPing", &AdEmpty::ADShowChaPing);
    t.method("ADShowQuit", &AdEmpty::ADShowQuit);
    t.method("ADShowMoreExciting", &AdEmpty::ADShowMoreExciting);
    t.method("ADShowMobileType", &AdEmpty::ADShowMobileType);
    t.method("YinSiZhengCe", &AdEmpty::YinSiZhengCe);
    t.method("Btn_EnableShowBanner", &AdEmpty::Btn_EnableShowBanner);
    t.method("Btn_DisableShowBanner", &AdEmpty::Btn_DisableShowBanner);
    t.method("Btn_CloseNativeAd", &AdEmpty::Btn_CloseNativeAd);
}

ENGINE_COMPONENT(AdEmpty);

}  // namespace game
