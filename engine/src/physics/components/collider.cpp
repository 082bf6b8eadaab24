// Collider, Rigidbody and WheelCollider: thin components whose bodies PhysicsScene builds and
// keeps in step with their transforms.
#include "engine/engine.h"
#include "engine/physics_scene.h"

namespace engine {

// --- Collider ---

void Collider::describe(TypeBuilder<Collider>& t) {
    t.field("shape", &Collider::shape);
    t.field("size", &Collider::size);
    t.field("center", &Collider::center);
    t.field("radius", &Collider::radius);
    t.field("height", &Collider::height);
    t.field("isTrigger", &Collider::isTrigger);
    t.field("friction", &Collider::friction);
    // Edits to the fields above reach the body only when it is built, and PhysicsScene does not
    // watch them for changes, so Rebuild has to follow an edit made at run time.
    t.method("Rebuild", &Collider::rebuild);
}
ENGINE_COMPONENT(Collider);

Rigidbody* Collider::attachedRigidbody() const { return getComponent<Rigidbody>(); }

void Collider::rebuild() { engine().service<PhysicsScene>().invalidate(this); }

// Registers the collider and marks it stale. The body itself appears later, at the next step,
// query or handle lookup.
void Collider::OnEnable() { engine().service<PhysicsScene>().add(*this); }

// Unlike enabling, this takes effect at once: the body is destroyed before the call returns.
void Collider::OnDisable() { engine().service<PhysicsScene>().remove(*this); }

// --- Rigidbody ---

void Rigidbody::describe(TypeBuilder<Rigidbody>& t) {
    t.field("mass", &Rigidbody::mass);
    t.field("isKinematic", &Rigidbody::isKinematic);
    t.field("useGravity", &Rigidbody::useGravity);
}
ENGINE_COMPONENT(Rigidbody);

// The collider turns from static into moving (or back), so its body is built anew.
void Rigidbody::OnEnable() {
    // An object without a Collider is fine here, since invalidate ignores null.
    engine().service<PhysicsScene>().invalidate(getComponent<Collider>());
}

void Rigidbody::OnDisable() {
    engine().service<PhysicsScene>().invalidate(getComponent<Collider>());
}

// bodyOf builds pending bodies first, so the handle can be used right after the components are
// enabled. It is empty without a Collider or when the build failed.
BodyHandle Rigidbody::body() const {
    Collider* collider = getComponent<Collider>();
    return collider ? engine().service<PhysicsScene>().bodyOf(*collider) : BodyHandle{};
}

// A kinematic body and a missing one both report zero.
Vec3 Rigidbody::velocity() const {
    if (isKinematic) return {};
    return engine().service<PhysicsScene>().world().linearVelocity(body()).value_or(Vec3{});
}

void Rigidbody::setVelocity(Vec3 metresPerSecond) {
    // Fetching the handle also applies a changed isKinematic, so clearing that flag and then
    // setting a velocity works without a step in between. The world refuses static and kinematic
    // bodies, and that result is dropped here.
    BodyHandle handle = body();
    engine().service<PhysicsScene>().world().setLinearVelocity(handle, metresPerSecond);
}

void Rigidbody::applyImpulse(Vec3 impulse, Vec3 worldPoint) {
    BodyHandle handle = body();
    engine().service<PhysicsScene>().world().applyImpulse(handle, impulse, worldPoint);
}

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPoint) {
    // The force acts for one fixed step: 500 with a step of 0.02 becomes an impulse of 10. A
    // lasting push needs a call in each fixed step.
    applyImpulse(force * engine().time().fixedDeltaTime, worldPoint);
}

// --- WheelCollider ---

void WheelCollider::describe(TypeBuilder<WheelCollider>& t) {
    t.field("radius", &WheelCollider::radius);
    t.field("suspensionDistance", &WheelCollider::suspensionDistance);
    t.field("motorTorque", &WheelCollider::motorTorque);
    t.field("brakeTorque", &WheelCollider::brakeTorque);
    t.field("steerAngle", &WheelCollider::steerAngle);
}
ENGINE_COMPONENT(WheelCollider);

// The search starts at the parent object. The result is the Collider beside the Rigidbody found
// there, or null when either is absent.
Collider* WheelCollider::chassis() const {
    const GameObject* parent = gameObject().parent();
    Rigidbody* car = parent ? parent->getComponentInParent<Rigidbody>() : nullptr;
    return car ? car->getComponent<Collider>() : nullptr;
}

// The vehicle is built from all the car's wheels at once, so a wheel coming or going
// rebuilds it.
void WheelCollider::invalidateChassis() const {
    engine().service<PhysicsScene>().invalidate(chassis());
}

void WheelCollider::OnEnable() { invalidateChassis(); }

void WheelCollider::OnDisable() { invalidateChassis(); }

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
    Collider* car = chassis();
    // vehicleOf may rebuild the car and renumber its wheels, so index_ is read only after it.
    Vehicle* vehicle = car ? engine().service<PhysicsScene>().vehicleOf(*car) : nullptr;
    std::optional<Pose> pose = vehicle ? vehicle->wheelPose(index_) : std::nullopt;
    position = pose ? pose->position : transform().position();
    rotation = pose ? pose->rotation : transform().rotation();
}

bool WheelCollider::isGrounded() const {
    Collider* car = chassis();
    Vehicle* vehicle = car ? engine().service<PhysicsScene>().vehicleOf(*car) : nullptr;
    return vehicle && vehicle->wheelTouchesGround(index_);
}

}  // namespace engine
