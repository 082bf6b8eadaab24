#include "game/town/ad_requests.h"

#include <string>

#include "engine/engine.h"
#include "game/progress/progress_keys.h"
#include "game/town/bound_component.h"

namespace game {

void requestInterstitial(engine::Engine& engine) {
    if (!progress::adsShown(engine.store())) return;
    bound::call(bound::findInScene(engine, "DesktopAdStandIn"), "ShowInterstitialAd");
}

void requestRewardedAd(const engine::Behaviour& component, std::string_view method,
                       std::string_view dialog) {
    // The bridge takes the reward's target as JSON text naming the bound method.
    const engine::Json request = {{"dialog", dialog},
                                  {"target", component.gameObject().path()},
                                  {"component", component.type().name},
                                  {"method", method}};
    bound::call(bound::findInScene(component.engine(), "AdEmpty"), "ShowRewardPanelFor",
                request.dump());
}

}  // namespace game
