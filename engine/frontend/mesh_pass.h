// Draws the world's meshes: opaque ones, their outline highlights, then the transparent ones
// from far to near.
#pragma once

#include <array>
#include <vector>

#include "engine/render_list.h"
#include "gl.h"
#include "gl_program.h"
#include "model_meshes.h"
#include "texture_cache.h"

namespace engine {

// The camera's matrices for one frame.
struct CameraMatrices {
    Mat4 view, projection, viewProjection;
    Vec3 position;
};
CameraMatrices cameraMatrices(const CameraView& camera, float targetAspect);

class MeshPass {
public:
    // Builds the primitive meshes on the GPU; needs a current GL context for its whole life.
    // `textures` must outlive it.
    explicit MeshPass(TextureCache& textures);
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    void drawOpaque(const RenderList& list, const CameraMatrices& camera);
    void drawTransparent(const RenderList& list, const CameraMatrices& camera);

    int drawCalls() const { return drawCalls_; }
    void resetStats() { drawCalls_ = 0; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0;
        GLsizei vertexCount = 0;
    };
    void setFrameUniforms(const RenderList& list, const CameraMatrices& camera);
    void drawMesh(const MeshDraw& mesh, const RenderList& list, const Mat4& model, Color color,
                  bool lit);
    void drawOutline(const MeshDraw& mesh, const RenderList& list);

    TextureCache& textures_;
    GlProgram program_;
    struct {
        GLint model, viewProjection, normalMatrix, uvScale, color, toLight, lightColor, ambient,
            lit;
    } uniforms_;
    std::array<GpuMesh, 6> meshes_;
    ModelMeshes models_;           // loaded models' meshes, by MeshDraw::mesh
    std::vector<uint32_t> order_;  // transparent meshes, sorted each frame
    int drawCalls_ = 0;
};

}  // namespace engine
