#include "primitive_mesh.h"

#include <cmath>

namespace engine {

namespace {

// Round shapes use few segments on purpose: facets are part of the style.
constexpr int kSegments = 12;
constexpr int kRings = 8;

struct Point {
    Vec3 position;
    Vec2 uv;
};

// Adds a triangle, turning it to face along `outward` (any vector on the outer side), and drops
// slivers such as the ones at a sphere's poles.
void addTriangle(std::vector<MeshVertex>& out, Point a, Point b, Point c, Vec3 outward) {
    Vec3 n = cross(b.position - a.position, c.position - a.position);
    if (n.lengthSquared() < 1e-12f) return;
    if (dot(n, outward) < 0) {
        std::swap(b, c);
        n = -n;
    }
    n = n.normalized();
    out.push_back({a.position, n, a.uv});
    out.push_back({b.position, n, b.uv});
    out.push_back({c.position, n, c.uv});
}

// A convex quad a-b-c-d, outward chosen from its centre (all shapes here are convex around
// the origin, except the flat ones, which pass their facing).
void addQuad(std::vector<MeshVertex>& out, Point a, Point b, Point c, Point d, Vec3 outward) {
    addTriangle(out, a, b, c, outward);
    addTriangle(out, a, c, d, outward);
}

void addQuad(std::vector<MeshVertex>& out, Point a, Point b, Point c, Point d) {
    Vec3 centre = (a.position + b.position + c.position + d.position) * 0.25f;
    addQuad(out, a, b, c, d, centre);
}

void buildBox(std::vector<MeshVertex>& out) {
    const Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {-1.0f, 1.0f}) {
            Vec3 n = axes[axis] * side, u = axes[(axis + 1) % 3], v = axes[(axis + 2) % 3];
            Vec3 c = n * 0.5f;
            addQuad(out, {c - u * 0.5f - v * 0.5f, {0, 0}}, {c + u * 0.5f - v * 0.5f, {1, 0}},
                    {c + u * 0.5f + v * 0.5f, {1, 1}}, {c - u * 0.5f + v * 0.5f, {0, 1}}, n);
        }
}

// A point of a profile swept around the Y axis.
struct ProfilePoint {
    float radius, y, v;
};

void buildLathe(std::vector<MeshVertex>& out, const std::vector<ProfilePoint>& profile) {
    auto at = [](const ProfilePoint& p, int segment) {
        float angle = 2 * kPi * static_cast<float>(segment) / kSegments;
        return Point{{p.radius * std::cos(angle), p.y, p.radius * std::sin(angle)},
                     {static_cast<float>(segment) / kSegments, p.v}};
    };
    for (std::size_t i = 0; i + 1 < profile.size(); ++i)
        for (int s = 0; s < kSegments; ++s)
            addQuad(out, at(profile[i], s), at(profile[i], s + 1), at(profile[i + 1], s + 1),
                    at(profile[i + 1], s));
}

// Half-sphere rings from the pole down to the equator (top) or up from it (bottom), shifted
// along Y by `offset`.
void addHemisphereProfile(std::vector<ProfilePoint>& profile, bool top, float offset, float vFrom,
                          float vTo) {
    const int rings = kRings / 2;
    for (int i = 0; i <= rings; ++i) {
        float t = static_cast<float>(i) / rings;
        float latitude = (top ? (1 - t) : -t) * kPi * 0.5f;
        profile.push_back({0.5f * std::cos(latitude), offset + 0.5f * std::sin(latitude),
                           vFrom + (vTo - vFrom) * t});
    }
}

void buildSphere(std::vector<MeshVertex>& out) {
    std::vector<ProfilePoint> profile;
    addHemisphereProfile(profile, true, 0, 1.0f, 0.5f);
    profile.pop_back();  // the equator is shared by both halves
    addHemisphereProfile(profile, false, 0, 0.5f, 0.0f);
    buildLathe(out, profile);
}

void buildCapsule(std::vector<MeshVertex>& out) {
    std::vector<ProfilePoint> profile;
    addHemisphereProfile(profile, true, 0.5f, 1.0f, 0.75f);
    addHemisphereProfile(profile, false, -0.5f, 0.25f, 0.0f);
    buildLathe(out, profile);
}

void buildCylinder(std::vector<MeshVertex>& out) {
    buildLathe(out, {{0, 1, 1}, {0.5f, 1, 1}, {0.5f, -1, 0}, {0, -1, 0}});
}

void buildPlane(std::vector<MeshVertex>& out) {
    addQuad(out, {{-5, 0, -5}, {0, 0}}, {{5, 0, -5}, {1, 0}}, {{5, 0, 5}, {1, 1}},
            {{-5, 0, 5}, {0, 1}}, Vec3::up());
}

void buildQuad(std::vector<MeshVertex>& out) {
    // Images are uploaded top row first, so v = 0 is the top: the image reads upright from
    // the front.
    addQuad(out, {{-0.5f, -0.5f, 0}, {0, 1}}, {{0.5f, -0.5f, 0}, {1, 1}}, {{0.5f, 0.5f, 0}, {1, 0}},
            {{-0.5f, 0.5f, 0}, {0, 0}}, -Vec3::forward());
}

}  // namespace

std::vector<MeshVertex> buildPrimitive(Shape shape) {
    std::vector<MeshVertex> out;
    switch (shape) {
        case Shape::Box:
            buildBox(out);
            break;
        case Shape::Sphere:
            buildSphere(out);
            break;
        case Shape::Cylinder:
            buildCylinder(out);
            break;
        case Shape::Capsule:
            buildCapsule(out);
            break;
        case Shape::Plane:
            buildPlane(out);
            break;
        case Shape::Quad:
            buildQuad(out);
            break;
    }
    return out;
}

}  // namespace engine
