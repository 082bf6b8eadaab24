#include "game/town/right_hand.h"

#include "engine/object.h"
#include "engine/render.h"

namespace game {

void RightHand::describe(engine::TypeBuilder<RightHand>& t) { t.field("cam", &RightHand::cam); }
ENGINE_COMPONENT(RightHand);

// The render target counts pixels from the top; the point is given from the bottom. The point at
// depth d lies on the line through the eye and the pixel, d along the camera's forward.
void RightHand::Update() {
    const engine::Camera* view = cam.get();
    if (!view) return;
    const engine::Vec2 pixel{kScreenPoint.x, engine::kRenderHeight - kScreenPoint.y};
    const engine::Ray ray = view->screenPointToRay(pixel);
    const engine::Vec3 eye = view->transform().position();
    const engine::Vec3 forward = view->transform().forward();
    transform().setPosition(eye + ray.direction * (kDepth / engine::dot(ray.direction, forward)));
}

}  // namespace game
