/*
 * Turns a collider's fields and its object's transform into a shape in world units plus the offset
 * of the body from the object. Boxes, spheres and capsules come from the fields, while Mesh and
 * Compound colliders gather the object's active children as boxes and express them in the body's
 * frame. That frame carries rotation and position but no scale, so scale has to be worked into the
 * sizes and vertices here. Nothing is kept between calls, and a later change of scale shows only
 * when the shape is asked for again.
 */
#include "physics/components/collider_shape.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"

namespace engine::physics {
namespace {

// Mirrored objects have negative scale, which must not turn into negative extents.
Vec3 absolute(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// The child objects that stand for boxes of a Mesh or Compound collider: active, and without a
// collider of their own (those are bodies by themselves).
std::vector<const Transform*> childBoxes(const GameObject& object) {
    std::vector<const Transform*> boxes;
    for (const GameObject* child : object.children())
        if (child->activeInHierarchy() && !child->getComponent<Collider>())
            boxes.push_back(&child->transform());
    return boxes;
}

// The 12 triangles of each child's unit box, in the parent body's frame.
MeshShape meshOf(const Transform& body, const std::vector<const Transform*>& boxes) {
    MeshShape mesh;
    // For a unit quaternion the conjugate is the inverse, so this turns world directions into the
    // body's frame.
    const Quat toBody = body.rotation().conjugate();
    const Vec3 origin = body.position();
    // Corner numbers use bit 0 for x, bit 1 for y and bit 2 for z. The first quad, 0 1 3 2, has
    // bit 2 clear throughout and is the face at z = -0.5.
    static constexpr uint32_t kQuads[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                              {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const Transform* box : boxes) {
        // Indices count across the whole mesh: the second box starts at 8, so its first triangle
        // is 8, 9, 11.
        const auto base = static_cast<uint32_t>(mesh.vertices.size());
        for (int i = 0; i < 8; ++i) {
            // Corner 5 is binary 101, which gives (0.5, -0.5, 0.5).
            Vec3 corner{(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f};
            mesh.vertices.push_back(toBody * (box->transformPoint(corner) - origin));
        }
        for (const auto& q : kQuads)
            mesh.indices.insert(mesh.indices.end(), {base + q[0], base + q[1], base + q[2],
                                                     base + q[0], base + q[2], base + q[3]});
    }
    return mesh;
}

// Keeps each child as a box with half extents and a pose relative to the body. A child scaled (2,
// -1, 4) gets half extents (1, 0.5, 2).
CompoundShape compoundOf(const Transform& body, const std::vector<const Transform*>& boxes) {
    CompoundShape compound;
    const Quat toBody = body.rotation().conjugate();
    const Vec3 origin = body.position();
    for (const Transform* box : boxes)
        compound.boxes.push_back({absolute(box->lossyScale()) * 0.5f,
                                  {toBody * (box->position() - origin), toBody * box->rotation()}});
    return compound;
}

}  // namespace

bool colliderShape(const Collider& collider, ColliderShape& out, std::string& error) {
    const Transform& t = collider.transform();
    const Vec3 s = absolute(t.lossyScale());
    // The offset keeps the sign of the scale, so a mirrored object has its centre on the mirrored
    // side, while the sizes below use the absolute scale.
    out.offset = scale(collider.center, t.lossyScale());
    switch (collider.shape) {
        case Collider::Shape::Box:
            out.shape = BoxShape{scale(absolute(collider.size), s) * 0.5f};
            return true;
        case Collider::Shape::Sphere:
            // A sphere cannot stretch, so the largest axis wins: radius 0.5 under scale (1, 3, 2)
            // becomes 1.5.
            out.shape = SphereShape{collider.radius * std::max({s.x, s.y, s.z})};
            return true;
        case Collider::Shape::Capsule: {
            float radius = collider.radius * std::max(s.x, s.z);
            // The height includes both round ends and so cannot be less than the diameter. Radius
            // 0.5 with x scale 2 gives 1, and a height of 1.8 is then raised to 2.
            out.shape = CapsuleShape{radius, std::max(collider.height * s.y, 2 * radius)};
            return true;
        }
        case Collider::Shape::Mesh:
        case Collider::Shape::Compound: {
            // The children are already measured from the object's origin, so `center` plays no
            // part.
            out.offset = {};
            auto boxes = childBoxes(collider.gameObject());
            if (boxes.empty()) {
                error = "a Mesh or Compound collider needs active child objects to take boxes from";
                return false;
            }
            if (collider.shape == Collider::Shape::Mesh)
                out.shape = meshOf(t, boxes);
            else
                out.shape = compoundOf(t, boxes);
            return true;
        }
    }
    // Reached when the field holds a value that none of the cases names.
    error = "unknown collider shape";
    return false;
}

}  // namespace engine::physics
