// Physics as scene components: colliders, rigid bodies, the walking character's capsule and the
// wheels of a car. Each component is the scene's face of a body in the PhysicsScene's world
// (physics_scene.h); the world itself is rebuilt for every loaded scene.
//
// Units follow physics_types.h: metres, kilograms, seconds, degrees. Shape sizes are given in
// the object's local units and scaled by the transform when the body is built.
//
// Bodies are built lazily: a collider that is enabled gets its body before the next physics
// step or query, from the fields as they are then. After changing shape fields, call rebuild().
#pragma once

#include <cstdint>
#include <vector>

#include "engine/behaviour.h"
#include "engine/physics_types.h"
#include "engine/type_registry.h"

namespace engine {

class PhysicsScene;
class Rigidbody;

// The solid (or, with isTrigger, the sensing) shape of an object. Without a Rigidbody on the same
// object the collider is static geometry; moving its transform moves the body with it at the
// next physics step. The body sits on the object's layer and exists while the component is
// enabled and its object active.
class Collider : public Behaviour {
public:
    enum class Shape {
        Box,      // `size`, centred on `center`
        Sphere,   // `radius`
        Capsule,  // `radius`, `height` (full height including the caps), upright along local Y
        // The unit boxes of the direct children (each child's transform scales a 1 x 1 x 1 box,
        // as a box MeshRenderer draws it), joined into one triangle mesh: static level geometry.
        // Children with a Collider of their own are left out.
        Mesh,
        // The same child boxes as a compound shape, which may also belong to a moving body.
        Compound,
    };

    Shape shape = Shape::Box;
    Vec3 size = Vec3::one();
    Vec3 center;  // offset of Box, Sphere and Capsule from the object's origin
    float radius = 0.5f;
    float height = 2;
    // A trigger does not collide; it calls OnTriggerEnter/OnTriggerExit on the components of
    // both objects when another body starts or stops overlapping it.
    bool isTrigger = false;
    float friction = 0.5f;

    static void describe(TypeBuilder<Collider>& t);

    // The Rigidbody on the same object, or nullptr. Valid for the current step only.
    Rigidbody* attachedRigidbody() const;
    // Builds the body again from the current fields (before the next step or query).
    void rebuild();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsScene;
    friend class CharacterCollider;
    friend class Rigidbody;
    friend class WheelCollider;

    // The body as PhysicsScene last built and synchronised it. Handles are meaningful only
    // while `world` names the scene's current world.
    struct BodyState {
        int world = 0;
        BodyHandle body;
        CharacterHandle character;
        VehicleHandle vehicle;
        Pose objectPose;      // the transform's pose when body and object last agreed
        Vec3 offset;          // body origin relative to the object's, in the object's rotated frame
        bool moving = false;  // built for a Rigidbody: mass, kinematic and gravity apply
        bool kinematic = false;
        bool gravity = true;
        bool trigger = false;
        float mass = 0;
        int layer = 0;
        bool registered = false;  // enabled on an active object, known to the scene
        bool stale = true;        // must be (re)built
    };
    BodyState state_;
};

// Makes the object's collider a moving body: dynamic (gravity, contacts, impulses) or, with
// isKinematic, moved only by its transform - a document parented to the hand follows the hand
// while kinematic and falls from where it is when made dynamic again. Uses the first Collider of
// its object, which must not be a Mesh. Fields may be changed at any time; the body takes them
// at the next physics step.
class Rigidbody : public Behaviour {
public:
    float mass = 1;  // kilograms, > 0
    bool isKinematic = false;
    bool useGravity = true;

    static void describe(TypeBuilder<Rigidbody>& t);

    // World velocity in m/s; zero while kinematic or without a body.
    Vec3 velocity() const;
    // Ignored while kinematic.
    void setVelocity(Vec3 metresPerSecond);
    // An instant change of momentum (N s) applied at a world point; ignored while kinematic.
    void applyImpulse(Vec3 impulse, Vec3 worldPoint);
    // A force (N) acting for one physics step at a world point: impulse = force x step time.
    void addForceAtPosition(Vec3 force, Vec3 worldPoint);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    BodyHandle body() const;
};

// A body the character ran into during its last move.
struct ControllerHit {
    Ref<Collider> collider;
    Vec3 point;
    Vec3 normal;         // the body's surface normal, facing the character
    bool below = false;  // the character stands on it rather than walking into it
};

// The walking character: an upright capsule moved by move() with sweep-and-slide rather than by
// forces (named so as not to clash with PhysicsWorld's CharacterController, which it drives).
// Its shape is always the Capsule of the inherited `radius`, `height` and `center` (the capsule
// centre relative to the object's origin, unscaled); it is never a trigger. Rays and triggers
// see it as the object's Collider. Loose bodies are blocked by it, not pushed: the game pushes
// what touchedBodies() reports.
class CharacterCollider : public Collider {
public:
    CharacterCollider();

    float stepOffset = 0.3f;  // highest ledge climbed while walking, metres
    float slopeLimit = 45;    // steepest walkable ground, degrees

    static void describe(TypeBuilder<CharacterCollider>& t);

    // Moves by `motion` metres (velocity x step time), sliding along walls and climbing steps,
    // and moves the object's transform with it. Call once per physics step. Returns the
    // CharacterCollision bits of the move; nothing happens while disabled.
    uint8_t move(Vec3 motion);
    // Whether the last move pressed down onto walkable ground.
    bool isGrounded() const { return grounded_; }
    uint8_t collisionFlags() const { return flags_; }
    // The displacement of the last move divided by the step time, m/s.
    Vec3 velocity() const { return velocity_; }
    // The dynamic bodies touched by the last move.
    const std::vector<ControllerHit>& touchedBodies() const { return touched_; }

private:
    bool grounded_ = false;
    uint8_t flags_ = 0;
    Vec3 velocity_;
    std::vector<ControllerHit> touched_;
};

// One wheel of a car, on a child object of the car's Rigidbody. The child's position is the top
// of the suspension; the wheel hangs below it by up to suspensionDistance. All wheels under one
// Rigidbody form one vehicle; torques and steering are taken at every physics step.
class WheelCollider : public Behaviour {
public:
    float radius = 0.35f;             // metres
    float suspensionDistance = 0.3f;  // suspension travel at rest, metres
    float motorTorque = 0;            // N m, positive drives forward
    float brakeTorque = 0;            // N m, >= 0
    float steerAngle = 0;             // degrees, positive turns the front to the right

    static void describe(TypeBuilder<WheelCollider>& t);

    // The wheel centre's world pose, including steering and rolling. Without a built vehicle
    // (disabled, or no Rigidbody above) it is the object's own pose.
    void getWorldPose(Vec3& position, Quat& rotation) const;
    bool isGrounded() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsScene;
    // The collider of the car's Rigidbody, or nullptr.
    Collider* chassis() const;
    void invalidateChassis() const;

    int index_ = -1;  // this wheel's number in the car's vehicle, set when it is built
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::Collider::Shape, "Box", "Sphere", "Capsule", "Mesh", "Compound");
