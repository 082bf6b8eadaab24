#if STAVROSKA_HAS_FRONTEND
#include "engine/frontend/primitive_mesh.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct ShapeCase {
    const char* name;
    Shape shape;
    Vec3 min, max;  // the documented extent
    bool solid;     // a closed surface around the origin
};

class PrimitiveShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveShapes, HaveTheDocumentedSizeAndFaceOutwards) {
    const ShapeCase& c = GetParam();
    std::vector<MeshVertex> v = buildPrimitive(c.shape);
    ASSERT_FALSE(v.empty());
    ASSERT_EQ(v.size() % 3, 0u);
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi = -lo, areaWeighted;
    for (std::size_t i = 0; i < v.size(); i += 3) {
        Vec3 a = v[i].position, b = v[i + 1].position, cc = v[i + 2].position;
        Vec3 faceNormal = cross(b - a, cc - a);
        areaWeighted += faceNormal;
        Vec3 n = v[i].normal;
        EXPECT_NEAR(n.length(), 1.0f, 1e-4f);
        // The winding agrees with the stored normal, which is what back-face culling relies on.
        EXPECT_GT(dot(faceNormal.normalized(), n), 0.999f) << "triangle " << i / 3;
        Vec3 centroid = (a + b + cc) / 3.0f;
        if (c.solid) {
            EXPECT_GT(dot(n, centroid), 0) << "triangle " << i / 3 << " faces inwards";
        }
        for (const Vec3& p : {a, b, cc}) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        const float* l = &lo.x;
        const float* h = &hi.x;
        EXPECT_NEAR(l[axis], (&c.min.x)[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(h[axis], (&c.max.x)[axis], 1e-4f) << "axis " << axis;
    }
    // A closed surface's area vectors cancel out; a gap or a flipped face would leave a sum.
    if (c.solid) {
        EXPECT_LT(areaWeighted.length(), 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveShapes,
    testing::Values(
        ShapeCase{"Box", Shape::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        ShapeCase{"Sphere", Shape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
        ShapeCase{"Cylinder", Shape::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        ShapeCase{"Capsule", Shape::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
        ShapeCase{"Plane", Shape::Plane, {-5, 0, -5}, {5, 0, 5}, false},
        ShapeCase{"Quad", Shape::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

TEST(PrimitiveShapes, FlatOnesFaceTheirDocumentedWay) {
    for (const MeshVertex& v : buildPrimitive(Shape::Plane)) EXPECT_EQ(v.normal, Vec3::up());
    for (const MeshVertex& v : buildPrimitive(Shape::Quad)) EXPECT_EQ(v.normal, -Vec3::forward());
    // The quad's texture is upright seen from the front: the top edge samples the image's top row.
    for (const MeshVertex& v : buildPrimitive(Shape::Quad))
        EXPECT_FLOAT_EQ(v.uv.y, v.position.y > 0 ? 0.0f : 1.0f);
}

}  // namespace
}  // namespace engine
#endif
