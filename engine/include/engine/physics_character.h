// A walking character: an upright capsule moved by sweep-and-slide instead of by forces.
//
// Created and owned by PhysicsWorld (createCharacter). The capsule is also a kinematic body in
// the world (body()), so rays hit it and loose bodies bump into it; give it its own layer and
// leave that layer out of the masks of rays that must not see the player.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics_types.h"

namespace engine {

namespace physics {
class WorldCore;
struct QueryHit;
}  // namespace physics

struct CharacterDesc {
    float radius = 0.4f;       // metres
    float height = 1.8f;       // full capsule height including both caps, >= 2 * radius
    float stepOffset = 0.3f;   // highest ledge climbed without jumping, metres, >= 0
    float slopeLimit = 45.0f;  // steepest walkable ground, degrees in [0, 90)
    float skinWidth = 0.01f;   // gap kept between the capsule and what it touches, metres, > 0
    Vec3 position;             // capsule centre
    uint32_t layer = 0;
    uint64_t userData = 0;
};

enum CharacterCollision : uint8_t {
    kCollidedNone = 0,
    kCollidedSides = 1,
    kCollidedAbove = 2,
    kCollidedBelow = 4,
};

// A dynamic body the character ran into during its last move.
struct CharacterContact {
    BodyHandle body;
    uint64_t userData = 0;
    Vec3 point;
    Vec3 normal;         // the body's surface normal, facing the character
    bool below = false;  // the character stands on it rather than pushing it
};

class CharacterController {
public:
    CharacterController(const CharacterController&) = delete;
    CharacterController& operator=(const CharacterController&) = delete;

    // Moves by `motion` metres (velocity x step time), called once per physics step. Slides
    // along walls, climbs ledges up to stepOffset while grounded, snaps down the same height
    // when walking down steps, and stays clear of everything by skinWidth. Returns false and
    // does nothing for a non-finite motion or while the capsule body is disabled.
    bool move(Vec3 motion);

    // Capsule centre. To teleport the character, set its body's pose through the world.
    Vec3 position() const;
    // The displacement actually made by the last move, in metres.
    Vec3 lastDisplacement() const { return lastDisplacement_; }

    // Whether the last move pressed down onto walkable ground. A move with no downward part
    // (a jump, or no motion at all) reports false, so keep a small downward push while walking.
    bool isGrounded() const { return grounded_; }
    // CharacterCollision bits of the last move.
    uint8_t collisionFlags() const { return flags_; }
    const std::vector<CharacterContact>& touchedBodies() const { return touched_; }

    BodyHandle body() const { return body_; }
    float radius() const { return desc_.radius; }
    float height() const { return desc_.height; }

private:
    friend class PhysicsWorld;
    struct Attempt;

    CharacterController(physics::WorldCore& world, BodyHandle body, const CharacterDesc& desc);

    Vec3 resolvePenetration(Vec3 position) const;
    Attempt attemptMove(Vec3 start, Vec3 motion, float stepUp) const;
    void slideHorizontally(Vec3 motion, Attempt& attempt) const;
    void settleDown(float distance, Attempt& attempt) const;
    bool isWalkable(const physics::QueryHit& hit, const Attempt& attempt) const;

    physics::WorldCore* world_;
    BodyHandle body_;
    CharacterDesc desc_;
    float minGroundNormalY_;  // cos(slopeLimit)

    bool grounded_ = false;
    uint8_t flags_ = kCollidedNone;
    Vec3 lastDisplacement_;
    std::vector<CharacterContact> touched_;
};

}  // namespace engine
