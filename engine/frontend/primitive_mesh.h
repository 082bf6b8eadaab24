// Triangle lists of the primitive shapes, built on the CPU once and uploaded by the renderer.
//
// Every triangle has its own three vertices carrying the face normal, so lighting is flat across
// each face: the low-poly look the world is built in. Sizes are those documented for
// engine::Shape in render_list.h. Triangles are wound so that cross(b - a, c - a) points out of
// the surface; on screen that makes front faces clockwise (glFrontFace(GL_CW)).
#pragma once

#include <vector>

#include "engine/math.h"
#include "engine/render_list.h"

namespace engine {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

std::vector<MeshVertex> buildPrimitive(Shape shape);

}  // namespace engine
