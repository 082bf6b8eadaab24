// Turns a Collider's fields and its object's transform into a physics shape. Internal.
#pragma once

#include <string>

#include "engine/physics_components.h"

namespace engine::physics {

struct ColliderShape {
    ShapeDesc shape;
    // Where the body's origin sits relative to the object's origin, in the object's rotated
    // frame and world units (the scaled `center`).
    Vec3 offset;
};

// False with `error` set when the fields describe no usable shape.
bool colliderShape(const Collider& collider, ColliderShape& out, std::string& error);

}  // namespace engine::physics
