// The place-name banner: "Home", "Highway" or "Border" slides in when the player comes near.
//
// Every frame the distances from the player (or from the car while the walking player is held,
// as when driving) to the three places are measured. Entering a place's radius announces it
// once: its name goes into the banner label, the banner animation's "on" is set and cleared
// again 4 s later. A place is announced again only after another one was. Home is tested
// first, then the highway, then the border, so the nearer places win where the radii overlap.
// With no language flag set the banner still slides in, showing its previous text.
#pragma once

#include "engine/animator.h"
#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/type_registry.h"
#include "engine/ui.h"

namespace game {

class FirstPersonController;
struct LocalizedText;

class LocationText : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> locationAnim;  // bool "on" shows the banner
    engine::Ref<engine::Text> locationTxt;
    engine::ObjectRef playerPos, homePos, highwayPos, borderPos;
    engine::ObjectRef carDist;  // the car
    engine::Ref<FirstPersonController> playerMotor;
    // This frame's distances from the reference point, metres.
    float homeDist = 0, highwayDist = 0, borderDist = 0;
    // The place announced last; cleared when another place is announced.
    bool homeBool = false, highwayBool = false, borderBool = false;

    static constexpr float kHomeRadius = 25, kHighwayRadius = 20, kBorderRadius = 60;  // metres
    static constexpr float kShownSeconds = 4;

    static void describe(engine::TypeBuilder<LocationText>& t);

    // Slides the banner out; the timed step after an announcement.
    void HideBanner();

protected:
    void Update() override;

private:
    void announce(bool& latch, const LocalizedText& name);
};

}  // namespace game
