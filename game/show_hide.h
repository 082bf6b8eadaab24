// Showing and hiding scene objects held by weak reference; an absent object is skipped.
#pragma once

#include "engine/object.h"
#include "engine/ref.h"

namespace game {

inline void setShown(const engine::ObjectRef& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->setActive(shown);
}

// Whether the object is there and active in the hierarchy (it and all its parents shown).
inline bool isShown(const engine::ObjectRef& object) {
    const engine::GameObject* o = object.get();
    return o && o->activeInHierarchy();
}

}  // namespace game
