#include "engine/engine.h"
#include "engine/physics_scene.h"

namespace engine {

CharacterCollider::CharacterCollider() {
    shape = Shape::Capsule;
    radius = 0.4f;
    height = 1.8f;
    center = {0, 0.9f, 0};
}

void CharacterCollider::describe(TypeBuilder<CharacterCollider>& t) {
    // The capsule's fields are the Collider's own; named here so that scene files set them.
    t.field<float>("radius", &CharacterCollider::radius);
    t.field<float>("height", &CharacterCollider::height);
    t.field<Vec3>("center", &CharacterCollider::center);
    t.field("stepOffset", &CharacterCollider::stepOffset);
    t.field("slopeLimit", &CharacterCollider::slopeLimit);
}
ENGINE_COMPONENT(CharacterCollider);

uint8_t CharacterCollider::move(Vec3 motion) {
    if (!isActiveAndEnabled()) return kCollidedNone;
    PhysicsScene& scene = engine().service<PhysicsScene>();
    CharacterController* capsule = scene.characterOf(*this);
    if (!capsule) return kCollidedNone;
    // Someone may have placed the object since the last move (a teleport to a door).
    scene.followTransform(*this);
    if (!capsule->move(motion)) return kCollidedNone;

    transform().setPosition(capsule->position() - transform().rotation() * center);
    scene.noteObjectPose(*this);

    const float dt = time().deltaTime;
    velocity_ = dt > 0 ? capsule->lastDisplacement() / dt : Vec3{};
    grounded_ = capsule->isGrounded();
    flags_ = capsule->collisionFlags();
    touched_.clear();
    for (const CharacterContact& contact : capsule->touchedBodies())
        touched_.push_back({PhysicsScene::colliderOf(contact.userData), contact.point,
                            contact.normal, contact.below});
    return flags_;
}

}  // namespace engine
