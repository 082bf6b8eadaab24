#include "game/ads/ad_empty_link.h"

#include "game/ads/ad_empty.h"
#include "game/ads/desktop_ad_stand_in.h"

namespace game {

namespace {
template <class Call>
void onBridge(Call call) {
    if (AdEmpty* bridge = AdEmpty::Instance.get()) call(*bridge);
}
}  // namespace

void AdEmptyLink::StartRewardTimer() {
    onBridge([](AdEmpty& b) { b.StartRewardTimer(); });
}
void AdEmptyLink::ShowLoading1() {
    onBridge([](AdEmpty& b) { b.ShowLoading1(); });
}
void AdEmptyLink::ShowLoading2() {
    onBridge([](AdEmpty& b) { b.ShowLoading2(); });
}
void AdEmptyLink::ADShowChaPing() {
    onBridge([](AdEmpty& b) { b.ADShowChaPing(); });
}
void AdEmptyLink::ShowRewardPanelFor(std::string request) {
    // Capturing by reference and moving out of `request` works because onBridge runs the lambda at
    // most once and before it returns.
    onBridge([&](AdEmpty& b) { b.ShowRewardPanelFor(std::move(request)); });
}
void AdEmptyLink::ShowBannerAd() { showBannerAd(engine()); }
void AdEmptyLink::ShowInterstitialAd() { showInterstitialAd(engine()); }

void AdEmptyLink::describe(engine::TypeBuilder<AdEmptyLink>& t) {
    t.method("StartRewardTimer", &AdEmptyLink::StartRewardTimer);
    t.method("ShowLoading1", &AdEmptyLink::ShowLoading1);
    t.method("ShowLoading2", &AdEmptyLink::ShowLoading2);
    t.method("ADShowChaPing", &AdEmptyLink::ADShowChaPing);
    t.method("ShowRewardPanelFor", &AdEmptyLink::ShowRewardPanelFor);
    t.method("ShowBannerAd", &AdEmptyLink::ShowBannerAd);
    t.method("ShowInterstitialAd", &AdEmptyLink::ShowInterstitialAd);
}

ENGINE_COMPONENT(AdEmptyLink);

}  // namespace game
