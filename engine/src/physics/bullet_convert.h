// Conversions between the engine's math types and Bullet's, plus the finiteness checks used to
// refuse bad input before it reaches Bullet. Bullet does not care about handedness for anything
// the engine uses, so coordinates pass straight through.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/physics_types.h"

namespace engine::physics {

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform toBt(const Pose& p) { return btTransform(toBt(p.rotation), toBt(p.position)); }

inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline Pose fromBt(const btTransform& t) {
    return {fromBt(t.getOrigin()), fromBt(t.getRotation())};
}

inline bool isFinite(float f) { return std::isfinite(f); }
inline bool isFinite(Vec3 v) { return isFinite(v.x) && isFinite(v.y) && isFinite(v.z); }
inline bool isFinite(Quat q) {
    return isFinite(q.x) && isFinite(q.y) && isFinite(q.z) && isFinite(q.w);
}

// A pose is usable when it is finite and its rotation can be normalised.
inline bool isUsable(const Pose& p) {
    return isFinite(p.position) && isFinite(p.rotation) &&
           p.rotation.x * p.rotation.x + p.rotation.y * p.rotation.y + p.rotation.z * p.rotation.z +
                   p.rotation.w * p.rotation.w >
               1e-12f;
}
inline Pose normalizedPose(const Pose& p) { return {p.position, p.rotation.normalized()}; }

}  // namespace engine::physics
