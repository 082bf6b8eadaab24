// Draws the world's meshes: the sun's shadow map, the opaque meshes, their outline highlights,
// then the transparent ones from far to near.
//
// The software renderer pays for every pixel shaded and every call made, so a frame is prepared
// once (prepare()) before anything is drawn: meshes outside the view are dropped, the opaque
// ones are grouped into batches of the same draw state, texture and mesh, each drawn as one
// instanced call, and the batches and the meshes within them go from near to far so that the
// depth test rejects hidden pixels before they are shaded. Every mesh's per-draw data (matrices,
// colour) lives in one instance buffer filled once a frame.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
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
    Vec3 forward;  // unit
};
CameraMatrices cameraMatrices(const CameraView& camera, float targetAspect);

// The sun's view for one frame: an orthographic box along the light that holds the camera's
// view up to the shadow distance. `matrix` maps world positions into the shadow map
// (x, y in 0..1 across it, z its depth in 0..1); `viewProjection` is the same in clip space.
struct ShadowFit {
    Mat4 viewProjection, matrix;
};
// Fits the box around a sphere holding the view's near part, so it keeps its size as the camera
// turns, and moves it in whole texels of a `mapSize` map, so shadow edges stand still while the
// camera moves. `casterReach` extends the box towards the light to keep casters outside the
// view (scene units).
ShadowFit fitShadow(const CameraView& camera, float aspect, Vec3 lightDirection, float distance,
                    int mapSize, float casterReach);

class MeshPass {
public:
    // The shadow map's width and height, in texels.
    static constexpr int kShadowMapSize = 1024;

    // Builds the primitive meshes and the shadow map on the GPU; needs a current GL context for
    // its whole life. `textures` must outlive it.
    explicit MeshPass(TextureCache& textures);
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    // Culls, sorts and batches `list` for `camera` and renders the shadow map when the light
    // has shadows. Changes the bound framebuffer and viewport: bind the target afterwards.
    // The draws below then draw what this prepared.
    void prepare(const RenderList& list, const CameraMatrices& camera, float aspect);
    void drawOpaque(const RenderList& list, const CameraMatrices& camera);
    void drawTransparent(const RenderList& list, const CameraMatrices& camera);

    // Whether the sun's shadows are drawn at all, for lights that have them (on at first).
    void setShadows(bool on) { shadowsAllowed_ = on; }
    bool shadows() const { return shadowsAllowed_; }
    // Whether the light is worked out per vertex instead of per pixel when no shadow map is
    // drawn (off at first). The sun's share is the same, since every triangle is flat; a point
    // light's pool is spread between a face's corners, and fog follows the depth instead of the
    // distance. A pixel then costs about half as much on a renderer that shades on the CPU.
    // A shadowed frame is always lit per pixel.
    void setLightPerVertex(bool on) { lightPerVertexAllowed_ = on; }
    bool lightPerVertex() const { return lightPerVertexAllowed_; }

    // Calls made since resetStats (instanced batches count once), and meshes drawn.
    int drawCalls() const { return drawCalls_; }
    int meshesDrawn() const { return meshesDrawn_; }
    void resetStats() { drawCalls_ = meshesDrawn_ = 0; }

private:
    // A mesh's vertex array with the instance attributes attached, and its bounding box in
    // its own space (for culling and outlines). The primitive shapes own their vertex buffer;
    // a model mesh's buffers belong to models_.
    struct GpuMesh {
        GLuint vao = 0, vbo = 0;
        GLsizei vertexCount = 0;
        Vec3 centre, half;
    };
    // Index of a mesh id no model has: the draw is skipped.
    static constexpr uint32_t kNoMesh = UINT32_MAX;
    // What a batch shares. Compared in this order, so the state (culling, blending) changes
    // least often, then the texture, then the mesh.
    struct BatchKey {
        uint8_t state = 0;
        GLuint texture = 0;
        uint32_t mesh = 0;
        friend auto operator<=>(const BatchKey&, const BatchKey&) = default;
    };
    // A mesh to draw this frame: its batch, its distance for sorting, its instance data.
    struct Item {
        BatchKey key;
        float distance;
        uint32_t instance;  // into instances_
    };
    // A run of instances drawn by one call.
    struct Batch {
        BatchKey key;
        uint32_t first, count;  // into the uploaded buffer, in instances
    };
    // Per-draw data, in the layout of the vertex attributes 3 to 11.
    struct Instance {
        float model[16];
        float normal[9];  // the 3 x 3 inverse transpose of the model matrix
        float color[4];
        float uvScale[2];
        float lit;
    };

    // The mesh a draw uses, as an index into meshes_, or kNoMesh. The one place that maps a
    // draw to a mesh; a model mesh is uploaded and added to meshes_ the first time it is drawn.
    uint32_t meshIndex(const MeshDraw& mesh);
    GLuint textureOf(const MeshDraw& mesh, const RenderList& list);
    uint32_t addInstance(const Mat4& model, const Mat4& inverse, Color color, Vec2 uvScale,
                         bool lit);
    // Appends the runs of `items` (already in drawing order) to batches_, and their instances
    // to the upload in that order.
    void appendBatches(const std::vector<Item>& items, std::vector<Batch>& batches);
    // With `shade`, each batch uses the mesh program its state asks for; otherwise the program
    // in use stays (the shadow pass).
    void drawBatches(const std::vector<Batch>& batches, bool shade);
    void renderShadowMap(const std::vector<Batch>& casters);
    void setFrameUniforms(const RenderList& list, const CameraMatrices& camera);
    void compilePrograms(std::size_t first);

    struct MeshUniforms {
        GLint viewProjection, shadowMatrix, shadows, shadowFade, toLight, lightColor, ambient,
            pointCount, pointPositions, pointColors, fogColor, fog, cameraPosition;
    };
    void setProgramUniforms(const MeshUniforms& uniforms, const RenderList& list,
                            const CameraMatrices& camera) const;

    TextureCache& textures_;
    // The mesh programs: plain colour and textured, lit per pixel, then the same pair lit per
    // vertex (a pair's second program is the textured one); each pair is compiled when a frame
    // first needs it.
    static constexpr std::size_t kPairSize = 2, kTexturedProgram = 1, kVertexLitPair = 2;
    std::array<std::unique_ptr<GlProgram>, 4> programs_;
    std::array<MeshUniforms, 4> uniforms_;
    GlProgram shadowProgram_;
    GLint shadowViewProjection_;
    std::vector<GpuMesh> meshes_;  // the primitive shapes by Shape, then model meshes
    ModelMeshes models_;           // loaded models' meshes, by MeshDraw::mesh
    std::unordered_map<uint32_t, uint32_t> modelIndex_;  // model mesh id -> index into meshes_
    GLuint instanceBuffer_ = 0;
    GLuint shadowMap_ = 0, shadowFramebuffer_ = 0;
    bool shadowsAllowed_ = true;
    bool shadowsOn_ = false;  // this frame's: allowed and the light has them
    bool lightPerVertexAllowed_ = false;
    std::size_t firstProgram_ = 0;  // this frame's pair of programs_: 0 or kVertexLitPair
    int pointCount_ = 0;            // this frame's point lights, at most kMaxPointLights
    ShadowFit shadow_;

    // Rebuilt by every prepare(), kept to stop allocating.
    std::vector<Instance> instances_;  // in the order the items were made
    std::vector<Instance> upload_;     // in drawing order
    std::vector<Item> opaque_, outlines_, transparent_, casters_;
    std::vector<Batch> opaqueBatches_, outlineBatches_, transparentBatches_, casterBatches_;
    int drawCalls_ = 0, meshesDrawn_ = 0;
};

}  // namespace engine
