// Plain value types of the physics layer: handles, shapes, body descriptions, query results.
//
// Units: lengths in metres, masses in kilograms, velocities in metres per second, impulses in
// newton-seconds, angles in degrees. Coordinates follow engine/math.h (left-handed, +Y up).
#pragma once

#include <compare>
#include <cstdint>
#include <variant>
#include <vector>

#include "engine/math.h"

namespace engine {

// A generational handle: `index` names a slot, `generation` tells apart the successive objects
// that lived in it. Once an object is destroyed, every old handle to it is stale and the world
// ignores calls made with it. A default-constructed handle names nothing.
template <class Tag>
struct PhysicsHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object

    explicit operator bool() const { return generation != 0; }
    friend bool operator==(PhysicsHandle, PhysicsHandle) = default;
    friend auto operator<=>(PhysicsHandle, PhysicsHandle) = default;
};

using BodyHandle = PhysicsHandle<struct PhysicsBodyTag>;
using CharacterHandle = PhysicsHandle<struct PhysicsCharacterTag>;
using VehicleHandle = PhysicsHandle<struct PhysicsVehicleTag>;

// Every body sits on one layer, 0..31; queries take a mask with bit `layer` set for each layer
// they may hit.
constexpr uint32_t kLayerCount = 32;
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
constexpr uint32_t layerBit(uint32_t layer) { return layer < kLayerCount ? 1u << layer : 0u; }

struct Pose {
    Vec3 position;
    Quat rotation;
};

// Shapes are given in the body's local frame, centred on the body's position.
struct BoxShape {
    Vec3 halfExtents;
};
struct SphereShape {
    float radius = 0;
};
// Upright along the body's local Y; `height` is the full height including both caps, so it
// must be at least 2 * radius.
struct CapsuleShape {
    float radius = 0;
    float height = 0;
};
// Level geometry: triangles given as three indices into `vertices` each. Static bodies only.
struct MeshShape {
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
};
// Several boxes fixed together, each placed by a pose relative to the body.
struct CompoundShape {
    struct Box {
        Vec3 halfExtents;
        Pose pose;
    };
    std::vector<Box> boxes;
};
using ShapeDesc = std::variant<BoxShape, SphereShape, CapsuleShape, MeshShape, CompoundShape>;

enum class MotionType {
    Static,     // never moves by itself; may be placed with setPose
    Kinematic,  // moved only by setPose; pushes dynamic bodies, is not pushed
    Dynamic,    // moved by gravity, contacts and impulses
};

struct BodyDesc {
    ShapeDesc shape = BoxShape{{0.5f, 0.5f, 0.5f}};
    Pose pose;
    MotionType motion = MotionType::Static;
    // Used while the body is dynamic, also when a kinematic body is later made dynamic.
    float mass = 1.0f;
    uint32_t layer = 0;
    // A trigger does not collide; it reports bodies entering and leaving it.
    bool trigger = false;
    // A disabled body takes no part in the simulation and is never hit by queries.
    bool enabled = true;
    bool gravity = true;
    float friction = 0.5f;
    float restitution = 0.0f;
    // Set by the owner (typically its component's handle); reported back in hits and events.
    uint64_t userData = 0;
};

struct RayHit {
    BodyHandle body;
    uint64_t userData = 0;
    Vec3 point;          // where the ray (or the swept sphere) touches the body
    Vec3 normal;         // the body's surface normal there, facing the caster
    float distance = 0;  // how far the ray origin or sphere centre travelled to the hit
};

// Extra filtering for queries, beyond the layer mask.
struct QueryOptions {
    bool hitTriggers = false;
    BodyHandle ignore;  // e.g. the caster's own body
};

struct TriggerEvent {
    enum class Kind { Enter, Exit };
    Kind kind = Kind::Enter;
    BodyHandle trigger;
    BodyHandle other;
    // Copied when the overlap began, so an exit caused by destroying a body still names it.
    uint64_t triggerUserData = 0;
    uint64_t otherUserData = 0;
};

}  // namespace engine
