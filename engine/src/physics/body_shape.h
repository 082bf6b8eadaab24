// Builds Bullet collision shapes from the engine's shape descriptions, refusing bad sizes.
#pragma once

#include <btBulletCollisionCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics_types.h"

namespace engine::physics {

// A collision shape together with everything it points into; Bullet shapes do not own their
// children or triangle data, so they travel together and die together.
struct BodyShape {
    std::unique_ptr<btTriangleMesh> mesh;
    std::vector<std::unique_ptr<btCollisionShape>> children;
    std::unique_ptr<btCollisionShape> root;  // declared last: destroyed before what it uses

    bool isMesh() const { return mesh != nullptr; }
};

// Returns false and explains why in `error` when the description has a zero, negative or
// non-finite size, a bad pose, or (for meshes) missing or out-of-range triangle indices.
bool buildShape(const ShapeDesc& desc, BodyShape& out, std::string& error);

}  // namespace engine::physics
