// The pointer marker on usable objects. `deskItem` tells the rays whether the object belongs to
// the desk: the desk ray shows the info label and the hand icon only for desk items, the world
// ray (the walking player's, `playerRay`) labels the others. The object's highlight is kept off,
// from the start and every frame.
//
// The references are found when the scene starts; they belong to the scene.
#pragma once

#include "engine/behaviour.h"
#include "engine/type_registry.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class PlayerDeskController;
class PlayerRaycast;
class WorkDeskManager;

class Crosshair : public engine::Behaviour {
public:
    engine::Ref<engine::MeshRenderer> outline;               // the object's highlight
    bool deskItem = false;                                   // the object belongs to the desk
    engine::Ref<PlayerDeskController> playerDeskController;  // found at start for desk items
    engine::Ref<PlayerRaycast> playerRay;                    // found at start for the others
    engine::Ref<WorkDeskManager> workDeskManager;            // found at start

    static void describe(engine::TypeBuilder<Crosshair>& t);

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
