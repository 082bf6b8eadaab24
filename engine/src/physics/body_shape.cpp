/*
 * Turns a shape description into Bullet collision shapes, checking sizes and indices before the
 * matching Bullet object is made. buildShape dispatches on the variant's alternative to one of the
 * build overloads, and the compound overload reuses the box one for its parts. Each overload
 * assigns out.root as its last step, so a refused description leaves the root untouched and puts
 * the reason in error.
 */
#include "physics/body_shape.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>

#include <algorithm>

#include "physics/bullet_convert.h"

namespace engine::physics {
namespace {

// Comparison alone would let infinity through, hence the finiteness test; NaN fails both.
bool isPositive(float f) { return isFinite(f) && f > 0; }
bool isPositive(Vec3 v) { return isPositive(v.x) && isPositive(v.y) && isPositive(v.z); }

bool build(const BoxShape& box, BodyShape& out, std::string& error) {
    if (!isPositive(box.halfExtents)) {
        error = "box: half extents must be positive and finite";
        return false;
    }
    // Bullet's default collision margin (0.04) would round off small boxes such as documents;
    // keep it well inside the smallest half extent.
    auto shape = std::make_unique<btBoxShape>(toBt(box.halfExtents));
    float smallest = std::min({box.halfExtents.x, box.halfExtents.y, box.halfExtents.z});
    // With half extents 0.1, 0.15 and 0.001 the margin becomes min(0.04, 0.0005) = 0.0005.
    shape->setMargin(std::min(shape->getMargin(), smallest * 0.5f));
    out.root = std::move(shape);
    return true;
}

bool build(const SphereShape& sphere, BodyShape& out, std::string& error) {
    if (!isPositive(sphere.radius)) {
        error = "sphere: radius must be positive and finite";
        return false;
    }
    out.root = std::make_unique<btSphereShape>(sphere.radius);
    return true;
}

bool build(const CapsuleShape& capsule, BodyShape& out, std::string& error) {
    // Height exactly twice the radius is accepted and leaves a straight part of 0, a ball; radius
    // 0.3 with height 1.8 leaves 1.2.
    if (!isPositive(capsule.radius) || !isFinite(capsule.height) ||
        capsule.height < 2 * capsule.radius) {
        error = "capsule: radius must be positive and height at least twice the radius";
        return false;
    }
    // Bullet's capsule height counts only the straight part between the caps.
    out.root =
        std::make_unique<btCapsuleShape>(capsule.radius, capsule.height - 2 * capsule.radius);
    return true;
}

bool build(const MeshShape& mesh, BodyShape& out, std::string& error) {
    // Zero is divisible by 3, so an empty list needs its own test.
    if (mesh.indices.empty() || mesh.indices.size() % 3 != 0) {
        error = "mesh: needs a whole number of triangles (index count " +
                std::to_string(mesh.indices.size()) + ")";
        return false;
    }
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        if (!isFinite(mesh.vertices[i])) {
            error = "mesh: vertex " + std::to_string(i) + " is not finite";
            return false;
        }
    }
    for (size_t i = 0; i < mesh.indices.size(); ++i) {
        if (mesh.indices[i] >= mesh.vertices.size()) {
            error = "mesh: index " + std::to_string(i) + " (value " +
                    std::to_string(mesh.indices[i]) + ") is out of range of " +
                    std::to_string(mesh.vertices.size()) + " vertices";
            return false;
        }
    }
    out.mesh = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        out.mesh->addTriangle(toBt(mesh.vertices[mesh.indices[i]]),
                              toBt(mesh.vertices[mesh.indices[i + 1]]),
                              toBt(mesh.vertices[mesh.indices[i + 2]]));
    }
    // The constructor builds the tree from the triangles present, so they must all be added first.
    // The shape keeps a raw pointer to out.mesh.
    out.root = std::make_unique<btBvhTriangleMeshShape>(out.mesh.get(), true);
    return true;
}

bool build(const CompoundShape& compound, BodyShape& out, std::string& error) {
    if (compound.boxes.empty()) {
        error = "compound: needs at least one box";
        return false;
    }
    auto shape = std::make_unique<btCompoundShape>();
    for (size_t i = 0; i < compound.boxes.size(); ++i) {
        const CompoundShape::Box& box = compound.boxes[i];
        BodyShape child;
        if (!isUsable(box.pose)) {
            error = "compound: box " + std::to_string(i) + ": pose is not finite";
            return false;
        }
        // The child's message is nested, giving "compound: box 2: box: half extents must be
        // positive and finite".
        if (!build(BoxShape{box.halfExtents}, child, error)) {
            error = "compound: box " + std::to_string(i) + ": " + error;
            return false;
        }
        // isUsable accepts rotations that are not unit length, so normalise here. The compound
        // stores the raw child pointer, which stays valid when ownership moves into out.children
        // below.
        shape->addChildShape(toBt(normalizedPose(box.pose)), child.root.get());
        out.children.push_back(std::move(child.root));
    }
    out.root = std::move(shape);
    return true;
}

}  // namespace

// Every alternative of ShapeDesc needs a build overload above, or this does not compile.
bool buildShape(const ShapeDesc& desc, BodyShape& out, std::string& error) {
    return std::visit([&](const auto& shape) { return build(shape, out, error); }, desc);
}

}  // namespace engine::physics
