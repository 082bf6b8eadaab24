// The GL buffers of loaded models' meshes, by the mesh id the render list carries
// (MeshDraw::mesh). A mesh is uploaded the first time it is drawn and kept while this lives;
// the ids' triangles come from engine::ModelLibrary, which keeps them for the whole process.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>

#include "gl.h"

namespace engine {

class ModelMeshes {
public:
    // Needs a current GL context for its whole life.
    ModelMeshes() = default;
    ~ModelMeshes();
    ModelMeshes(const ModelMeshes&) = delete;
    ModelMeshes& operator=(const ModelMeshes&) = delete;

    // The vertex array and vertex count (triangle list, the primitive shapes' layout) of a
    // mesh id; {0, 0}, which draws nothing, for an id no model has.
    std::pair<GLuint, GLsizei> buffers(uint32_t id);

private:
    struct Gpu {
        GLuint vao = 0, vbo = 0;
        GLsizei vertexCount = 0;
    };
    std::unordered_map<uint32_t, Gpu> meshes_;
};

}  // namespace engine
