/*
 * Plays a reward ad as a small state machine. call() logs the request and starts the countdown,
 * Update or Skip ends it through finishAd, and finishAd leaves the result in `outbox_` for a later
 * Update to send through onRewardResult. `adRunning_` guards both ends, so one running ad gives
 * one result.
 */
#include "game/ads/desktop_ad_stand_in.h"

#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "engine/time.h"
#include "engine/ui.h"

namespace game {

namespace {

// What Skip reports: any text containing "fail" counts as a failed ad.
constexpr const char* kSkippedResult = "fail: skipped";

// Rounds up, so 4.2 s left reads "Reward in 5 s" and 0.3 s still reads 1. Update ends the ad at 0
// before it would write that number.
std::string countdownLabel(float remaining) {
    return "Reward in " + std::to_string(static_cast<int>(std::ceil(remaining))) + " s";
}

}  // namespace

void DesktopAdStandIn::Awake() {
    if (engine::GameObject* shown = card.get()) shown->setActive(false);
}

std::optional<std::string> DesktopAdStandIn::staticString(std::string_view field) const {
    if (field == "platformName") return engine().launchSetting(kChannelSetting);
    return std::nullopt;
}

void DesktopAdStandIn::record(std::string entry) {
    // Printed first, because the move on the next line takes the text out of `entry`.
    std::fprintf(stderr, "ad stand-in: %s\n", entry.c_str());
    calls.push_back(std::move(entry));
}

void DesktopAdStandIn::call(std::string_view method, std::string_view argument) {
    std::string entry(method);
    if (!argument.empty()) entry += "(" + std::string(argument) + ")";
    record(std::move(entry));
    // A reward request during a running ad is logged like any other, but does not restart the
    // countdown.
    if (method != "ADShowReward" || adRunning_) return;
    adRunning_ = true;
    remaining_ = cardSeconds;
    if (engine::GameObject* shown = card.get()) shown->setActive(true);
    if (engine::Text* label = countdownText.get()) label->text = countdownLabel(remaining_);
}

void DesktopAdStandIn::Skip() {
    if (adRunning_) finishAd(kSkippedResult);
}

void DesktopAdStandIn::finishAd(std::string result) {
    // Cleared before the result goes out, so a listener of onRewardResult can ask for the next ad
    // straight away.
    adRunning_ = false;
    if (engine::GameObject* shown = card.get()) shown->setActive(false);
    outbox_ = std::move(result);
}

void DesktopAdStandIn::Update() {
    // A result posted in an earlier frame arrives now, as the activity's message would.
    if (outbox_) {
        // The outbox is emptied before the listeners run; a reset after them would wipe a result
        // posted from inside one.
        std::string result = std::move(*outbox_);
        outbox_.reset();
        onRewardResult.invoke(result);
    }
    if (!adRunning_) return;
    // Real time: the game is paused (time scale 0) while an ad plays.
    remaining_ -= time().unscaledDeltaTime;
    if (remaining_ <= 0) {
        // The delivery step above has already passed in this Update, so the result waits for the
        // next one.
        finishAd("Reward");
        return;
    }
    if (engine::Text* label = countdownText.get()) label->text = countdownLabel(remaining_);
}

bool DesktopAdStandIn::cardShowing() const { return adRunning_; }

void DesktopAdStandIn::ShowBannerAd() { record("SDK banner"); }
void DesktopAdStandIn::ShowInterstitialAd() { record("SDK interstitial"); }

void DesktopAdStandIn::describe(engine::TypeBuilder<DesktopAdStandIn>& t) {
    t.field("card", &DesktopAdStandIn::card);
    t.field("countdownText", &DesktopAdStandIn::countdownText);
    t.field("cardSeconds", &DesktopAdStandIn::cardSeconds);
    t.field("onRewardResult", &DesktopAdStandIn::onRewardResult);
    t.field("calls", &DesktopAdStandIn::calls);
    t.method("Skip", &DesktopAdStandIn::Skip);
    t.method("ShowBannerAd", &DesktopAdStandIn::ShowBannerAd);
    t.method("ShowInterstitialAd", &DesktopAdStandIn::ShowInterstitialAd);
}

ENGINE_COMPONENT(DesktopAdStandIn);

void showBannerAd(engine::Engine& engine) {
    if (auto* sdk = engine.findObjectOfType<DesktopAdStandIn>()) sdk->ShowBannerAd();
}

void showInterstitialAd(engine::Engine& engine) {
    if (auto* sdk = engine.findObjectOfType<DesktopAdStandIn>()) sdk->ShowInterstitialAd();
}

}  // namespace game
