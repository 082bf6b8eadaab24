// The low-level queries of WorldCore: a filtered ray, a filtered convex sweep and an overlap test.
#include "physics/bullet_convert.h"
#include "physics/world_core.h"

namespace engine::physics {

// An object without a record is turned down first, so callers may use the record of any hit
// without a null check. A null `ignore` therefore excludes nothing.
bool QueryFilter::accepts(const btCollisionObject* object) const {
    const BodyRecord* record = recordOf(object);
    return record && object != ignore && record->enabled &&
           (layerBit(record->layer) & layerMask) != 0 && (hitTriggers || !record->trigger);
}

namespace {

const btCollisionObject* objectOf(const btBroadphaseProxy* proxy) {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject);
}

// Bullet's stock callbacks filter by collision groups; ours filter by layer, trigger and owner.
struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, const QueryFilter& filter)
        : ClosestRayResultCallback(from, to), filter(filter) {}
    // Replaces the base class test outright, so the groups and masks given in addToWorld play no
    // part in these queries.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.accepts(objectOf(proxy));
    }
    // Held by reference: the caller's filter must outlive the query, which it does because the
    // callback never leaves the function that runs it.
    const QueryFilter& filter;
};

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const QueryFilter& filter)
        : ClosestConvexResultCallback(from, to), filter(filter), direction(to - from) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.accepts(objectOf(proxy));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override {
        // The direction is in world space, so a normal given in the hit object's own axes is
        // rotated before the two are compared.
        btVector3 normal = normalInWorldSpace
                               ? result.m_hitNormalLocal
                               : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                     result.m_hitNormalLocal;
        // A shape sliding along a surface, or leaving one it touches, must not stop on it.
        if (normal.dot(direction) >= 0) return 1;
        // Only surfaces facing the motion get here. Moving along (1, 0, 0), a wall with normal
        // (-1, 0, 0) gives -1 and counts, while a floor with normal (0, 1, 0) gives 0 and is
        // skipped above. Skipping leaves the closest fraction untouched, so a surface farther on
        // can still be the hit.
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    const QueryFilter& filter;
    btVector3 direction;
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject& self, const QueryFilter& filter)
        : self(self), filter(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.accepts(objectOf(proxy));
    }
    // Adds one entry per overlapping contact point, so the same body can appear several times in
    // the result. A distance of -0.02 becomes a depth of 0.02; mere touching, at 0, is left out.
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (point.getDistance() >= 0) return 0;
        // Bullet's normal points from b towards a.
        bool selfIsA = a->getCollisionObject() == &self;
        const btCollisionObject* other =
            selfIsA ? b->getCollisionObject() : a->getCollisionObject();
        Vec3 normal = fromBt(point.m_normalWorldOnB);
        // The push must lead `self` away from the other body: the normal already does so when
        // `self` is a, and is flipped when it is b.
        found.push_back({recordOf(other), selfIsA ? normal : -normal, -point.getDistance()});
        return 0;
    }
    const btCollisionObject& self;
    const QueryFilter& filter;
    std::vector<Penetration> found;
};

}  // namespace

std::optional<QueryHit> WorldCore::rayTest(Vec3 from, Vec3 to, const QueryFilter& filter) const {
    RayCallback callback(toBt(from), toBt(to), filter);
    world.rayTest(toBt(from), toBt(to), callback);
    if (!callback.hasHit()) return std::nullopt;
    // The fraction runs from 0 at `from` to 1 at `to`: a 10 unit ray that hits after 4 units gives
    // 0.4.
    return QueryHit{recordOf(callback.m_collisionObject), callback.m_closestHitFraction,
                    fromBt(callback.m_hitPointWorld),
                    fromBt(callback.m_hitNormalWorld.normalized())};
}

std::optional<QueryHit> WorldCore::sweepTest(const btConvexShape& shape, Vec3 from, Vec3 to,
                                             const QueryFilter& filter) const {
    // Covers moves shorter than about 1e-7 units. Without a direction, the normal test in
    // SweepCallback would turn down every hit anyway.
    if ((to - from).lengthSquared() < 1e-14f) return std::nullopt;
    btTransform start(btQuaternion::getIdentity(), toBt(from));
    btTransform end(btQuaternion::getIdentity(), toBt(to));
    SweepCallback callback(toBt(from), toBt(to), filter);
    world.convexSweepTest(&shape, start, end, callback);
    if (!callback.hasHit()) return std::nullopt;
    return QueryHit{recordOf(callback.m_hitCollisionObject), callback.m_closestHitFraction,
                    fromBt(callback.m_hitPointWorld),
                    fromBt(callback.m_hitNormalWorld.normalized())};
}

std::vector<Penetration> WorldCore::penetrations(btCollisionObject& object,
                                                 const QueryFilter& filter) const {
    OverlapCallback callback(object, filter);
    world.contactTest(&object, callback);
    // `found` is a member of the callback, so a plain return would copy the vector.
    return std::move(callback.found);
}

}  // namespace engine::physics
