/*
 * Turns a mesh id into a vertex array ready to draw, uploading the library's triangles on the
 * first request and answering later ones from meshes_. The destructor deletes what was made, so
 * the GL context must still be current then.
 */
#include "model_meshes.h"

#include <cstddef>

#include "engine/model.h"

namespace engine {

ModelMeshes::~ModelMeshes() {
    for (auto& [id, gpu] : meshes_) {
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteVertexArrays(1, &gpu.vao);
    }
}

std::pair<GLuint, GLsizei> ModelMeshes::buffers(uint32_t id) {
    if (auto it = meshes_.find(id); it != meshes_.end())
        return {it->second.vao, it->second.vertexCount};
    const ModelPrimitive* mesh = ModelLibrary::shared().mesh(id);
    // An unknown id is not stored, so each call asks the library again and can succeed once it has
    // the mesh.
    if (!mesh) return {0, 0};
    Gpu gpu;
    gpu.vertexCount = static_cast<GLsizei>(mesh->vertices.size());
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glBindVertexArray(gpu.vao);
    // Bound before the attribute calls, because glVertexAttribPointer records in the vertex array
    // the buffer bound at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(ModelVertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    // Attribute slots as the primitive shapes use them: position, normal, uv.
    const GLsizei stride = sizeof(ModelVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ModelVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ModelVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ModelVertex, uv)));
    glBindVertexArray(0);
    meshes_.emplace(id, gpu);
    return {gpu.vao, gpu.vertexCount};
}

}  // namespace engine
