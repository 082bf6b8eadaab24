#include "game/town/ad_requests.h"

#include <string>

#include "engine/engine.h"
#include "game/ads/ad_empty.h"
#include "game/ads/desktop_ad_stand_in.h"
#include "game/progress/progress_keys.h"

namespace game {

void requestInterstitial(engine::Engine& engine) {
    if (!progress::adsShown(engine.store())) return;
    showInterstitialAd(engine);
}

void requestRewardedAd(engine::Behaviour& component, std::string_view method,
                       std::string_view dialog) {
    // The bridge takes the reward's target as JSON text naming the bound method.
    const engine::Json request = {{"dialog", dialog},
                                  {"target", component.gameObject().path()},
                                  {"component", component.type().name},
                                  {"method", method}};
    if (AdEmpty* bridge = AdEmpty::Instance.get()) {
        bridge->ShowRewardPanelFor(request.dump());
        return;
    }
    // A game scene started without the menu has no bridge and so no ads at all: the reward
    // goes through at once, as if the ad had been watched, so the bus still runs.
    if (const engine::MethodInfo* reward = component.type().method(method))
        reward->call(component, nullptr, nullptr);
}

}  // namespace game
