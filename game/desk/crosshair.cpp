#include "game/desk/crosshair.h"

#include "engine/engine.h"
#include "engine/render.h"
#include "game/desk/player_desk_controller.h"
#include "game/immigrants/queue_stand_ins.h"
#include "game/town/player_raycast.h"

namespace game {

void Crosshair::describe(engine::TypeBuilder<Crosshair>& t) {
    t.field("outline", &Crosshair::outline);
    t.field("deskItem", &Crosshair::deskItem);
    t.field("playerDeskController", &Crosshair::playerDeskController);
    t.field("playerRay", &Crosshair::playerRay);
    t.field("workDeskManager", &Crosshair::workDeskManager);
}
ENGINE_COMPONENT(Crosshair);

// The desk camera, the walking player and the work shift may sit on hidden objects at start, so
// those are searched.
void Crosshair::Start() {
    if (deskItem)
        playerDeskController = engine().findObjectOfType<PlayerDeskController>(true);
    else
        playerRay = engine().findObjectOfType<PlayerRaycast>(true);
    workDeskManager = engine().findObjectOfType<WorkDeskManager>(true);
    if (engine::MeshRenderer* highlight = outline.get()) highlight->outline = false;
}

void Crosshair::Update() {
    if (engine::MeshRenderer* highlight = outline.get()) highlight->outline = false;
}

}  // namespace game
