/*
 * Collects the current trigger overlaps from Bullet's contact manifolds and compares them with
 * those kept from the previous call. Both lists are sorted by the same key and free of duplicates,
 * so one walk finds what began and what ended. The new list then replaces the old one as the basis
 * for the next call.
 */
#include "physics/trigger_tracker.h"

#include <algorithm>

#include "physics/world_core.h"

namespace engine::physics {
namespace {

// Bullet keeps contact points a little beyond touching; only real overlap counts.
bool touches(const btPersistentManifold& manifold) {
    for (int i = 0; i < manifold.getNumContacts(); ++i)
        if (manifold.getContactPoint(i).getDistance() <= 0) return true;
    return false;
}

}  // namespace

void TriggerTracker::update(btDispatcher& dispatcher, std::vector<TriggerEvent>& events) {
    std::vector<Overlap> now;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        const BodyRecord* a = recordOf(manifold.getBody0());
        const BodyRecord* b = recordOf(manifold.getBody1());
        if (!a || !b || !(a->trigger || b->trigger) || !touches(manifold)) continue;
        // Each trigger hears about the other, so two overlapping triggers both get an event.
        if (a->trigger) now.push_back({a->handle, b->handle, a->userData, b->userData});
        if (b->trigger) now.push_back({b->handle, a->handle, b->userData, a->userData});
    }
    auto byKey = [](const Overlap& x, const Overlap& y) { return x.key() < y.key(); };
    std::sort(now.begin(), now.end(), byKey);
    // Sorting has made equal keys neighbours. A duplicate left in would outlast its partner in the
    // walk below and be reported as a second Enter.
    now.erase(std::unique(now.begin(), now.end(),
                          [](const Overlap& x, const Overlap& y) { return x.key() == y.key(); }),
              now.end());

    auto emit = [&](TriggerEvent::Kind kind, const Overlap& o) {
        events.push_back({kind, o.trigger, o.other, o.triggerUserData, o.otherUserData});
    };
    auto before = overlaps_.begin();
    auto after = now.begin();
    while (before != overlaps_.end() || after != now.end()) {
        // With old keys 1, 3 and new keys 2, 3 this emits Exit for 1, Enter for 2 and nothing for
        // 3.
        if (after == now.end() || (before != overlaps_.end() && before->key() < after->key())) {
            // Exit reports the handles and user data stored while the overlap lasted, so it needs
            // no live body.
            emit(TriggerEvent::Kind::Exit, *before++);
        } else if (before == overlaps_.end() || after->key() < before->key()) {
            emit(TriggerEvent::Kind::Enter, *after++);
        } else {
            ++before;
            ++after;
        }
    }
    overlaps_ = std::move(now);
}

}  // namespace engine::physics
