// The walking character: sweep-and-slide of an upright capsule, plus the world's functions that
// create and find characters.
//
// A move runs in three phases - up (a jump, plus the step offset while grounded), across
// (sliding along walls), down (gravity, plus undoing the step offset) - each a sequence of
// convex sweeps that stop skinWidth short of whatever they hit. Climbing a ledge is the up phase
// lifting the capsule over it and the down phase setting it on top.
#include <algorithm>
#include <cmath>

#include "engine/physics.h"
#include "physics/bullet_convert.h"
#include "physics/world_core.h"

namespace engine {

using physics::BodyRecord;
using physics::QueryHit;

namespace {

constexpr int kMaxSlides = 4;  // sweeps per phase; corners need two or three
constexpr int kMaxDepenetrationPasses = 4;
constexpr float kTinyMotionSquared = 1e-12f;
constexpr float kEdgeProbe = 0.02f;  // metres beyond a contact where the ground is probed

// The character stands on, and is stopped by, every solid body but its own capsule.
physics::QueryFilter obstacleFilter(const BodyRecord& self) {
    return {kAllLayers, false, self.body.get()};
}

}  // namespace

struct CharacterController::Attempt {
    Vec3 position;
    uint8_t flags = kCollidedNone;
    bool grounded = false;
    bool landedOnSteep = false;  // set only when the step offset lifted the capsule
    float highestLedge = 0;      // world height of the tallest ledge this move may stand on
    std::vector<CharacterContact> touched;

    void noteContact(const QueryHit& hit, bool below) {
        if (hit.body->motion != MotionType::Dynamic) return;
        for (const CharacterContact& contact : touched)
            if (contact.body == hit.body->handle) return;
        touched.push_back({hit.body->handle, hit.body->userData, hit.point, hit.normal, below});
    }
};

CharacterController::CharacterController(physics::WorldCore& world, BodyHandle body,
                                         const CharacterDesc& desc)
    : world_(&world),
      body_(body),
      desc_(desc),
      minGroundNormalY_(std::cos(desc.slopeLimit * kDegToRad)) {}

Vec3 CharacterController::position() const {
    const BodyRecord* record = world_->find(body_);
    return physics::fromBt(record->body->getWorldTransform().getOrigin());
}

bool CharacterController::move(Vec3 motion) {
    BodyRecord* record = world_->find(body_);
    if (!record->enabled || !physics::isFinite(motion)) return false;

    Vec3 start = position();
    Vec3 from = resolvePenetration(start);
    bool canStep = grounded_ && desc_.stepOffset > 0 && (motion.x != 0 || motion.z != 0);
    Attempt attempt = attemptMove(from, motion, canStep ? desc_.stepOffset : 0);
    // Stepping must not become a way up slopes too steep to walk: then move without it, which
    // treats the slope as a wall.
    if (attempt.landedOnSteep) attempt = attemptMove(from, motion, 0);

    btTransform transform = record->body->getWorldTransform();
    transform.setOrigin(physics::toBt(attempt.position));
    // No velocity for the capsule: it blocks loose bodies but does not shove them; the game
    // pushes what it touched with impulses of its own.
    world_->teleport(*record, transform);

    lastDisplacement_ = attempt.position - start;
    grounded_ = attempt.grounded;
    flags_ = attempt.flags;
    touched_ = std::move(attempt.touched);
    return true;
}

Vec3 CharacterController::resolvePenetration(Vec3 position) const {
    // A kinematic body or a teleport may have put the capsule inside something; sweeps that
    // start inside a surface cannot leave it, so push out first. Loose bodies are left to the
    // solver, which moves them rather than the character.
    BodyRecord& record = *world_->find(body_);
    physics::QueryFilter filter = obstacleFilter(record);
    btTransform transform = record.body->getWorldTransform();
    for (int pass = 0; pass < kMaxDepenetrationPasses; ++pass) {
        transform.setOrigin(physics::toBt(position));
        record.body->setWorldTransform(transform);
        const physics::Penetration* deepest = nullptr;
        std::vector<physics::Penetration> found = world_->penetrations(*record.body, filter);
        for (const physics::Penetration& p : found)
            if (p.other->motion != MotionType::Dynamic && (!deepest || p.depth > deepest->depth))
                deepest = &p;
        if (!deepest) break;
        position += deepest->pushOut * (deepest->depth + desc_.skinWidth);
    }
    return position;
}

CharacterController::Attempt CharacterController::attemptMove(Vec3 start, Vec3 motion,
                                                              float stepUp) const {
    const BodyRecord& record = *world_->find(body_);
    const auto& capsule = static_cast<const btConvexShape&>(*record.shape.root);
    Attempt attempt;
    attempt.position = start;
    attempt.highestLedge = start.y - desc_.height / 2 + desc_.stepOffset;

    float rise = std::max(motion.y, 0.0f);
    float climbed = 0;
    if (rise + stepUp > 0) {
        float wanted = rise + stepUp;
        std::optional<QueryHit> hit =
            world_->sweepTest(capsule, start, start + Vec3::up() * wanted, obstacleFilter(record));
        climbed = wanted;
        if (hit) {
            climbed = std::max(0.0f, wanted * hit->fraction - desc_.skinWidth);
            // Only a cut-short jump counts as a bump: a low ceiling merely limits stepping.
            if (climbed < rise) attempt.flags |= kCollidedAbove;
            attempt.noteContact(*hit, false);
        }
        attempt.position = start + Vec3::up() * climbed;
    }
    float liftedByStep = std::max(0.0f, climbed - rise);

    slideHorizontally({motion.x, 0, motion.z}, attempt);
    settleDown(liftedByStep + std::max(-motion.y, 0.0f), attempt);
    if (liftedByStep <= 0) attempt.landedOnSteep = false;
    return attempt;
}

void CharacterController::slideHorizontally(Vec3 motion, Attempt& attempt) const {
    const BodyRecord& record = *world_->find(body_);
    const auto& capsule = static_cast<const btConvexShape&>(*record.shape.root);
    for (int i = 0; i < kMaxSlides && motion.lengthSquared() > kTinyMotionSquared; ++i) {
        std::optional<QueryHit> hit = world_->sweepTest(
            capsule, attempt.position, attempt.position + motion, obstacleFilter(record));
        if (!hit) {
            attempt.position += motion;
            return;
        }
        attempt.position += motion * hit->fraction + hit->normal * desc_.skinWidth;
        attempt.noteContact(*hit, false);
        Vec3 normal = hit->normal;
        if (normal.y < minGroundNormalY_) {
            // A wall, or ground too steep to walk: slide along it without climbing it.
            attempt.flags |= kCollidedSides;
            normal = Vec3{normal.x, 0, normal.z}.normalized();
        }
        Vec3 rest = motion * (1 - hit->fraction);
        motion = rest - normal * dot(rest, normal);
    }
}

void CharacterController::settleDown(float distance, Attempt& attempt) const {
    const BodyRecord& record = *world_->find(body_);
    const auto& capsule = static_cast<const btConvexShape&>(*record.shape.root);
    Vec3 motion = Vec3::up() * -distance;
    for (int i = 0; i < kMaxSlides && motion.lengthSquared() > kTinyMotionSquared; ++i) {
        std::optional<QueryHit> hit = world_->sweepTest(
            capsule, attempt.position, attempt.position + motion, obstacleFilter(record));
        if (!hit) {
            attempt.position += motion;
            return;
        }
        attempt.position += motion * hit->fraction + hit->normal * desc_.skinWidth;
        bool walkable = isWalkable(*hit, attempt);
        attempt.noteContact(*hit, walkable);
        if (walkable) {
            attempt.flags |= kCollidedBelow;
            attempt.grounded = true;
            return;
        }
        // Too steep to stand on: slide down along it.
        attempt.flags |= kCollidedSides;
        attempt.landedOnSteep = true;
        Vec3 rest = motion * (1 - hit->fraction);
        motion = rest - hit->normal * dot(rest, hit->normal);
    }
}

bool CharacterController::isWalkable(const QueryHit& hit, const Attempt& attempt) const {
    if (hit.normal.y >= minGroundNormalY_) return true;
    // The rounded bottom touches the lip of a step with a slanted normal although the step's top
    // is flat. A lip no higher than stepOffset above where the move began carries the capsule if
    // the surface beyond it, away from the capsule's axis, is walkable. (A taller lip would let
    // the capsule climb a wall stepOffset at a time.)
    if (hit.normal.y <= 0 || hit.point.y > attempt.highestLedge) return false;
    Vec3 away = Vec3{hit.point.x - attempt.position.x, 0, hit.point.z - attempt.position.z};
    Vec3 probe = hit.point + away.normalized() * kEdgeProbe;
    const BodyRecord& record = *world_->find(body_);
    std::optional<QueryHit> ground =
        world_->rayTest(probe + Vec3::up() * (2 * kEdgeProbe), probe - Vec3::up() * kEdgeProbe,
                        obstacleFilter(record));
    return ground && ground->normal.y >= minGroundNormalY_;
}

// --- Creation through the world ---

namespace {

bool validate(const CharacterDesc& desc, std::string& error) {
    using physics::isFinite;
    if (!isFinite(desc.radius) || desc.radius <= 0 || !isFinite(desc.height) ||
        desc.height < 2 * desc.radius) {
        error = "radius must be positive and height at least twice the radius";
    } else if (!isFinite(desc.stepOffset) || desc.stepOffset < 0 ||
               desc.stepOffset >= desc.height) {
        error = "step offset must be between 0 and the height";
    } else if (!isFinite(desc.slopeLimit) || desc.slopeLimit < 0 || desc.slopeLimit >= 90) {
        error = "slope limit must be in [0, 90) degrees";
    } else if (!isFinite(desc.skinWidth) || desc.skinWidth <= 0 || desc.skinWidth >= desc.radius) {
        error = "skin width must be positive and smaller than the radius";
    } else if (!isFinite(desc.position)) {
        error = "position is not finite";
    } else {
        return true;
    }
    return false;
}

}  // namespace

CharacterHandle PhysicsWorld::createCharacter(const CharacterDesc& desc, std::string* error) {
    std::string reason;
    BodyHandle body;
    if (validate(desc, reason)) {
        BodyDesc capsule;
        capsule.shape = CapsuleShape{desc.radius, desc.height};
        capsule.pose.position = desc.position;
        capsule.motion = MotionType::Kinematic;
        capsule.layer = desc.layer;
        capsule.userData = desc.userData;
        body = core_->createBody(capsule, physics::BodyOwner::Character, reason);
    }
    if (!body) {
        if (error) *error = "character refused: " + reason;
        return {};
    }
    return core_->characters.insert(
        std::unique_ptr<CharacterController>(new CharacterController(*core_, body, desc)));
}

bool PhysicsWorld::destroyCharacter(CharacterHandle character) {
    std::unique_ptr<CharacterController> removed = core_->characters.remove(character);
    if (!removed) return false;
    core_->destroyBody(removed->body());
    return true;
}

CharacterController* PhysicsWorld::character(CharacterHandle character) {
    return core_->characters.find(character);
}

const CharacterController* PhysicsWorld::character(CharacterHandle character) const {
    return core_->characters.find(character);
}

}  // namespace engine
