// What the bus and the car ask of the ad bridge: the interstitial after a ride or on getting
// into the car, and the rewarded ad that pays a bus fare. When the game runs without the bridge
// (a scene started directly, not from the menu) there are no ads: the interstitial is skipped
// and the reward is granted at once.
#pragma once

#include <string_view>

#include "engine/behaviour.h"

namespace game {

// An interstitial ad, unless the player bought the removal of ads ("noads").
void requestInterstitial(engine::Engine& engine);

// Shows the reward dialog with `dialog`; when the ad is watched to its end the bridge calls the
// bindable method `method` of `component` (by its registered type name) on its object. Without
// a bridge the method is called at once.
void requestRewardedAd(engine::Behaviour& component, std::string_view method,
                       std::string_view dialog);

}  // namespace game
