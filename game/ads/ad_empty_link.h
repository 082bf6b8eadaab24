// A scene's handle on the one live ad bridge. The bridge is made by the menu and kept across
// loads; a later scene's own copy of it removes itself at once, so a binding in that scene to
// the copy's path would go dead. Scenes bind to this link instead (`/AdLink`, next to the
// bridge in scenes/menu/ads.json): each bound method passes the call on to AdEmpty.Instance, or
// does nothing while no bridge is live.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace game {

class AdEmptyLink : public engine::Behaviour {
public:
    void StartRewardTimer();
    void ShowLoading1();
    void ShowLoading2();
    void ADShowChaPing();
    // See AdEmpty::ShowRewardPanelFor for the request's form.
    void ShowRewardPanelFor(std::string request);
    // The mobile ad SDK's requests (the desktop stand-in takes them).
    void ShowBannerAd();
    void ShowInterstitialAd();

    static void describe(engine::TypeBuilder<AdEmptyLink>& t);
};

}  // namespace game
