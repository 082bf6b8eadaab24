#include "mesh_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "engine/model.h"
#include "primitive_mesh.h"
#include "shaders.h"

namespace engine {

namespace {

constexpr std::array<Shape, 6> kShapes{Shape::Box,     Shape::Sphere, Shape::Cylinder,
                                       Shape::Capsule, Shape::Plane,  Shape::Quad};

// Batch state bits: how a batch is drawn besides its texture and mesh.
constexpr uint8_t kSurface = 0;   // front faces, plain colour
constexpr uint8_t kShell = 1;     // an outline highlight: back faces, unlit
constexpr uint8_t kTextured = 2;  // samples its texture
// Lit and within a point light's reach: only these pay for the point lights in every pixel.
constexpr uint8_t kNearPointLights = 4;

// The mesh programs' names and defines, in the order of MeshPass::programs_.
struct MeshVariant {
    const char* name;
    const char* defines;
};
constexpr std::array<MeshVariant, 4> kMeshVariants{{
    {"mesh", ""},
    {"textured mesh", "#define TEXTURED 1\n"},
    {"vertex-lit mesh", "#define VERTEX_LIGHT 1\n"},
    {"vertex-lit textured mesh", "#define VERTEX_LIGHT 1\n#define TEXTURED 1\n"},
}};

// Attribute locations: 0 to 2 the mesh's vertex, 3 to 11 the instance's data.
constexpr GLuint kModelAttribute = 3, kNormalAttribute = 7, kColorAttribute = 10,
                 kUvLitAttribute = 11;

// How far the shadow box reaches towards the sun beyond the view, so that a tall building
// behind the camera still throws its shadow into it (scene units).
constexpr float kCasterReach = 60;

Vec3 column(const Mat4& m, int c) { return {m.at(0, c), m.at(1, c), m.at(2, c)}; }

// Attaches the instance attributes to a mesh's vertex array: they advance once per instance,
// and drawBatches points them at the batch's part of the instance buffer.
void addInstanceAttributes(GLuint vao) {
    glBindVertexArray(vao);
    for (GLuint a = kModelAttribute; a <= kUvLitAttribute; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
}

// Half the size of each unit shape along its own axes (render_list.h gives the sizes).
Vec3 halfExtents(Shape shape) {
    switch (shape) {
        case Shape::Cylinder:
        case Shape::Capsule:
            return {0.5f, 1, 0.5f};
        case Shape::Plane:
            return {5, 0, 5};
        case Shape::Quad:
            return {0.5f, 0.5f, 0};
        default:
            return {0.5f, 0.5f, 0.5f};
    }
}

// The six planes of a view-projection's volume, each as (normal, offset) with the inside
// where dot(normal, p) + offset >= 0, normals of unit length.
struct Frustum {
    std::array<std::array<float, 4>, 6> planes;

    explicit Frustum(const Mat4& m) {
        for (int i = 0; i < 6; ++i) {
            const int row = i / 2;
            const float sign = i % 2 == 0 ? 1.0f : -1.0f;
            std::array<float, 4>& p = planes[i];
            for (int c = 0; c < 4; ++c) p[c] = m.at(3, c) + sign * m.at(row, c);
            const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            if (length > 0)
                for (float& v : p) v /= length;
        }
    }
    bool touchesSphere(Vec3 centre, float radius) const {
        for (const auto& p : planes)
            if (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3] < -radius) return false;
        return true;
    }
};

// Whether a sphere round a mesh reaches into the range of any of the first `count` point lights.
bool nearPointLight(const RenderList& list, int count, Vec3 centre, float bound) {
    for (int i = 0; i < count; ++i) {
        const PointLightDraw& light = list.pointLights[static_cast<std::size_t>(i)];
        if ((light.position - centre).length() < bound + light.range) return true;
    }
    return false;
}

// Orders items for the depth test: each batch's members near to far, and the batches by their
// nearest member, so that what is in front is mostly drawn first while every batch stays whole.
template <class Item>
void orderNearFirst(std::vector<Item>& items, std::vector<Item>& scratch) {
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.key != b.key ? a.key < b.key : a.distance < b.distance;
    });
    struct Run {
        std::size_t begin, end;
        float nearest;
    };
    std::vector<Run> runs;
    for (std::size_t i = 0; i < items.size();) {
        std::size_t j = i + 1;
        while (j < items.size() && items[j].key == items[i].key) ++j;
        runs.push_back({i, j, items[i].distance});
        i = j;
    }
    std::stable_sort(runs.begin(), runs.end(),
                     [](const Run& a, const Run& b) { return a.nearest < b.nearest; });
    scratch.clear();
    for (const Run& run : runs)
        scratch.insert(scratch.end(), items.begin() + static_cast<std::ptrdiff_t>(run.begin),
                       items.begin() + static_cast<std::ptrdiff_t>(run.end));
    items.swap(scratch);
}

// The highlight shell's model: the mesh grown by the outline width on every side. A mesh spans
// 2 * half along each of its axes (a unit shape one unit, two along a cylinder's height, ten
// across a plane), so growing by 2 * width / extent adds `width` on each side.
Mat4 grownForOutline(const MeshDraw& mesh, Vec3 half) {
    Mat4 model = mesh.model;
    const float extents[3] = {half.x * 2, half.y * 2, half.z * 2};
    for (int c = 0; c < 3; ++c) {
        const float extent = column(mesh.model, c).length() * std::max(extents[c], 1.0f);
        const float grow = extent > 1e-6f ? 1.0f + 2.0f * mesh.outlineWidth / extent : 1.0f;
        for (int r = 0; r < 3; ++r) model.at(r, c) *= grow;
    }
    return model;
}

}  // namespace

CameraMatrices cameraMatrices(const CameraView& camera, float targetAspect) {
    CameraMatrices m;
    m.position = camera.position;
    const Quat rotation = camera.rotation.normalized();
    m.forward = (rotation * Vec3::forward()).normalized();
    m.view = Mat4::view(camera.position, rotation);
    float aspect = camera.aspect > 0 ? camera.aspect : targetAspect;
    m.projection = Mat4::perspective(camera.fovY, aspect, camera.nearClip, camera.farClip);
    m.viewProjection = m.projection * m.view;
    return m;
}

ShadowFit fitShadow(const CameraView& camera, float aspect, Vec3 lightDirection, float distance,
                    int mapSize, float casterReach) {
    Vec3 toward = lightDirection.normalized();
    if (toward.lengthSquared() < 0.5f) toward = Vec3{0, -1, 0};
    const Quat sun =
        Quat::lookRotation(toward, std::abs(toward.y) > 0.99f ? Vec3::forward() : Vec3::up());
    const Mat4 lightView = Mat4::view(Vec3{}, sun);

    // A sphere around the view between the near plane and `distance`: centred on the middle of
    // that stretch of the view axis, through the far corners.
    const float nearClip = camera.nearClip;
    const float farClip = std::max(std::min(distance, camera.farClip), nearClip + 0.01f);
    const float tanHalf = std::tan(camera.fovY * 0.5f * kDegToRad);
    const float middle = (nearClip + farClip) * 0.5f;
    const Vec3 farCorner{farClip * tanHalf * aspect, farClip * tanHalf, farClip - middle};
    const float radius = farCorner.length();
    const Vec3 forward = (camera.rotation.normalized() * Vec3::forward()).normalized();
    const Vec3 centre = lightView.transformPoint(camera.position + forward * middle);

    // Whole texels, so the map's grid stays put in the world as the view moves.
    const float texel = 2 * radius / static_cast<float>(mapSize);
    const float x = std::floor(centre.x / texel) * texel;
    const float y = std::floor(centre.y / texel) * texel;
    const Mat4 projection = Mat4::orthographic(x - radius, x + radius, y - radius, y + radius,
                                               centre.z - radius - casterReach, centre.z + radius);
    ShadowFit fit;
    fit.viewProjection = projection * lightView;
    Mat4 toMap;  // clip space (-1..1) to map space (0..1)
    for (int i = 0; i < 3; ++i) {
        toMap.at(i, i) = 0.5f;
        toMap.at(i, 3) = 0.5f;
    }
    fit.matrix = toMap * fit.viewProjection;
    return fit;
}

MeshPass::MeshPass(TextureCache& textures)
    : textures_(textures),
      shadowProgram_("shadow", shaders::kShadowVertex, shaders::kShadowFragment) {
    shadowViewProjection_ = shadowProgram_.uniform("uViewProjection");

    glGenBuffers(1, &instanceBuffer_);
    for (Shape shape : kShapes) {
        std::vector<MeshVertex> vertices = buildPrimitive(shape);
        GpuMesh mesh;
        mesh.vertexCount = static_cast<GLsizei>(vertices.size());
        glGenVertexArrays(1, &mesh.vao);
        glGenBuffers(1, &mesh.vbo);
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                     vertices.data(), GL_STATIC_DRAW);
        const GLsizei stride = sizeof(MeshVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        addInstanceAttributes(mesh.vao);
        mesh.half = halfExtents(shape);
        meshes_.push_back(mesh);
    }
    glBindVertexArray(0);

    // The shadow map: depth only, compared in the shader with linear filtering, which blends
    // four neighbouring comparisons into a soft edge for the price of one lookup. Outside it
    // everything counts as lit.
    glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float border[4] = {1, 1, 1, 1};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

MeshPass::~MeshPass() {
    for (GpuMesh& mesh : meshes_) {
        if (mesh.vbo == 0) continue;  // a model mesh, deleted by models_
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteVertexArrays(1, &mesh.vao);
    }
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteFramebuffers(1, &shadowFramebuffer_);
    glDeleteTextures(1, &shadowMap_);
}

uint32_t MeshPass::meshIndex(const MeshDraw& mesh) {
    if (!mesh.mesh)
        return static_cast<uint32_t>(mesh.shape) % static_cast<uint32_t>(kShapes.size());
    if (auto it = modelIndex_.find(mesh.mesh); it != modelIndex_.end()) return it->second;
    const ModelPrimitive* primitive = ModelLibrary::shared().mesh(mesh.mesh);
    const auto [vao, vertexCount] = models_.buffers(mesh.mesh);
    if (!primitive || vao == 0) return kNoMesh;
    GpuMesh gpu;
    gpu.vao = vao;
    gpu.vertexCount = vertexCount;
    Vec3 low = primitive->vertices.empty() ? Vec3{} : primitive->vertices.front().position;
    Vec3 high = low;
    for (const ModelVertex& v : primitive->vertices) {
        low = {std::min(low.x, v.position.x), std::min(low.y, v.position.y),
               std::min(low.z, v.position.z)};
        high = {std::max(high.x, v.position.x), std::max(high.y, v.position.y),
                std::max(high.z, v.position.z)};
    }
    gpu.centre = (low + high) * 0.5f;
    gpu.half = (high - low) * 0.5f;
    addInstanceAttributes(vao);
    meshes_.push_back(gpu);
    return modelIndex_[mesh.mesh] = static_cast<uint32_t>(meshes_.size() - 1);
}

GLuint MeshPass::textureOf(const MeshDraw& mesh, const RenderList& list) {
    if (mesh.texture) return textures_.get(mesh.texture);
    std::string_view image = list.str(mesh.image);
    return image.empty() ? textures_.white() : textures_.image(image);
}

uint32_t MeshPass::addInstance(const Mat4& model, const Mat4& inverse, Color color, Vec2 uvScale,
                               bool lit) {
    Instance& instance = instances_.emplace_back();
    std::copy(std::begin(model.m), std::end(model.m), instance.model);
    // The inverse transpose keeps normals perpendicular to surfaces under non-uniform scale.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) instance.normal[col * 3 + row] = inverse.at(col, row);
    instance.color[0] = color.r;
    instance.color[1] = color.g;
    instance.color[2] = color.b;
    instance.color[3] = color.a;
    instance.uvScale[0] = uvScale.x;
    instance.uvScale[1] = uvScale.y;
    instance.lit = lit ? 1.0f : 0.0f;
    return static_cast<uint32_t>(instances_.size() - 1);
}

void MeshPass::appendBatches(const std::vector<Item>& items, std::vector<Batch>& batches) {
    batches.clear();
    for (const Item& item : items) {
        if (batches.empty() || batches.back().key != item.key)
            batches.push_back({item.key, static_cast<uint32_t>(upload_.size()), 0});
        upload_.push_back(instances_[item.instance]);
        ++batches.back().count;
    }
}

// A software renderer compiles each program's code on its first draw, which the renderer's
// warm-up frame makes happen before the first real one; a pair of programs the frame never
// uses (the per-pixel pair there, unless shadows are forced on) is not even compiled.
void MeshPass::compilePrograms(std::size_t first) {
    for (std::size_t i = first; i < first + kPairSize; ++i) {
        if (programs_[i]) continue;
        const MeshVariant& variant = kMeshVariants[i];
        const GlProgram& p = *(programs_[i] = std::make_unique<GlProgram>(
                                   variant.name, shaders::meshVertex(variant.defines).c_str(),
                                   shaders::meshFragment(variant.defines).c_str()));
        uniforms_[i] = {
            p.uniform("uViewProjection"), p.uniform("uShadowMatrix"), p.uniform("uShadows"),
            p.uniform("uShadowFade"),     p.uniform("uToLight"),      p.uniform("uLightColor"),
            p.uniform("uAmbient"),        p.uniform("uPointCount"),   p.uniform("uPointPositions"),
            p.uniform("uPointColors"),    p.uniform("uFogColor"),     p.uniform("uFog"),
            p.uniform("uCameraPosition")};
        p.use();
        glUniform1i(p.uniform("uTexture"), 0);
        glUniform1i(p.uniform("uShadowMap"), 1);
    }
}

void MeshPass::prepare(const RenderList& list, const CameraMatrices& camera, float aspect) {
    instances_.clear();
    upload_.clear();
    opaque_.clear();
    outlines_.clear();
    transparent_.clear();
    casters_.clear();

    const Frustum view(camera.viewProjection);
    shadowsOn_ = shadowsAllowed_ && list.light.shadows && list.light.shadowDistance > 0;
    if (shadowsOn_)
        shadow_ = fitShadow(list.camera, list.camera.aspect > 0 ? list.camera.aspect : aspect,
                            list.light.direction, list.light.shadowDistance, kShadowMapSize,
                            kCasterReach);
    const Frustum sunBox(shadow_.viewProjection);
    firstProgram_ = lightPerVertexAllowed_ && !shadowsOn_ ? kVertexLitPair : 0;
    compilePrograms(firstProgram_);
    pointCount_ = static_cast<int>(
        std::min<std::size_t>(list.pointLights.size(), static_cast<std::size_t>(kMaxPointLights)));

    for (const MeshDraw& mesh : list.meshes) {
        if (mesh.transparent && mesh.color.a <= 0) continue;
        const uint32_t index = meshIndex(mesh);
        if (index == kNoMesh) continue;
        const GpuMesh& gpu = meshes_[index];
        // A sphere round the mesh's box: its half axes laid end to end, which holds it
        // whatever the transform's rotation, scale or shear.
        const Vec3 half = gpu.half;
        const Vec3 centre = mesh.model.transformPoint(gpu.centre);
        const float bound = column(mesh.model, 0).length() * half.x +
                            column(mesh.model, 1).length() * half.y +
                            column(mesh.model, 2).length() * half.z;
        const bool seen = view.touchesSphere(centre, bound);
        const bool casts = shadowsOn_ && !mesh.transparent && mesh.castShadows &&
                           sunBox.touchesSphere(centre, bound);
        if (!seen && !casts) continue;

        const Mat4 inverse = mesh.model.inverse();
        const uint32_t instance =
            addInstance(mesh.model, inverse, mesh.color, mesh.uvScale, !mesh.unlit);
        if (casts) casters_.push_back({{kSurface, 0, index}, 0, instance});
        if (!seen) continue;

        const float distance = (centre - camera.position).length();
        const GLuint texture = textureOf(mesh, list);
        const bool textured = texture != textures_.white();
        const uint8_t state =
            (textured ? kTextured : kSurface) |
            (!mesh.unlit && nearPointLight(list, pointCount_, centre, bound) ? kNearPointLights
                                                                             : 0);
        const Item item{{state, textured ? texture : 0, index}, distance, instance};
        std::vector<Item>& into = mesh.transparent ? transparent_ : opaque_;
        into.push_back(item);
        if (mesh.outline) {
            const Mat4 grown = grownForOutline(mesh, half);
            const Item shell{{kShell, 0, index},
                             into.back().distance,
                             addInstance(grown, grown.inverse(), mesh.outlineColor, {1, 1}, false)};
            (mesh.transparent ? transparent_ : outlines_).push_back(shell);
        }
    }

    std::vector<Item> scratch;
    orderNearFirst(opaque_, scratch);
    orderNearFirst(outlines_, scratch);
    // Far to near; a shell stays right after its mesh.
    std::stable_sort(transparent_.begin(), transparent_.end(), [](const Item& a, const Item& b) {
        return a.distance > b.distance || (a.distance == b.distance && a.key.state < b.key.state);
    });
    std::sort(casters_.begin(), casters_.end(),
              [](const Item& a, const Item& b) { return a.key < b.key; });
    appendBatches(opaque_, opaqueBatches_);
    appendBatches(outlines_, outlineBatches_);
    appendBatches(transparent_, transparentBatches_);
    appendBatches(casters_, casterBatches_);

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // A fresh store each frame, so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(Instance)),
                 upload_.empty() ? nullptr : upload_.data(), GL_STREAM_DRAW);
    if (shadowsOn_) renderShadowMap(casterBatches_);
}

void MeshPass::drawBatches(const std::vector<Batch>& batches, bool shade) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const GLsizei stride = sizeof(Instance);
    std::size_t program = programs_.size();  // none yet
    int points = -1;                         // the point lights the program in use was given
    for (const Batch& batch : batches) {
        if (shade) {
            const std::size_t wanted =
                firstProgram_ + ((batch.key.state & kTextured) ? kTexturedProgram : 0);
            const int wantedPoints = (batch.key.state & kNearPointLights) ? pointCount_ : 0;
            if (wanted != program) {
                programs_[program = wanted]->use();
                points = -1;
            }
            if (wantedPoints != points)
                glUniform1i(uniforms_[program].pointCount, points = wantedPoints);
            glBindTexture(GL_TEXTURE_2D, batch.key.texture);
            glCullFace((batch.key.state & kShell) ? GL_FRONT : GL_BACK);
        }
        const GpuMesh& mesh = meshes_[batch.key.mesh];
        glBindVertexArray(mesh.vao);
        const std::size_t base = static_cast<std::size_t>(batch.first) * sizeof(Instance);
        auto point = [&](GLuint attribute, GLint size, std::size_t offset) {
            glVertexAttribPointer(attribute, size, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + offset));
        };
        for (GLuint c = 0; c < 4; ++c)
            point(kModelAttribute + c, 4, offsetof(Instance, model) + c * 4 * sizeof(float));
        for (GLuint c = 0; c < 3; ++c)
            point(kNormalAttribute + c, 3, offsetof(Instance, normal) + c * 3 * sizeof(float));
        point(kColorAttribute, 4, offsetof(Instance, color));
        point(kUvLitAttribute, 3, offsetof(Instance, uvScale));
        glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertexCount, static_cast<GLsizei>(batch.count));
        ++drawCalls_;
        meshesDrawn_ += static_cast<int>(batch.count);
    }
    glBindVertexArray(0);
}

void MeshPass::renderShadowMap(const std::vector<Batch>& casters) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    shadowProgram_.use();
    glUniformMatrix4fv(shadowViewProjection_, 1, GL_FALSE, shadow_.viewProjection.m);
    // Both sides, so open shapes (planes, quads) cast too; the offset pushes the stored depth
    // back along the slope, keeping lit faces from shadowing themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 4.0f);
    drawBatches(casters, false);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void MeshPass::setFrameUniforms(const RenderList& list, const CameraMatrices& camera) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glActiveTexture(GL_TEXTURE0);
    for (std::size_t p = firstProgram_; p < firstProgram_ + kPairSize; ++p) {
        programs_[p]->use();
        setProgramUniforms(uniforms_[p], list, camera);
    }
}

void MeshPass::setProgramUniforms(const MeshUniforms& uniforms, const RenderList& list,
                                  const CameraMatrices& camera) const {
    glUniformMatrix4fv(uniforms.viewProjection, 1, GL_FALSE, camera.viewProjection.m);
    Vec3 toLight = -list.light.direction.normalized();
    glUniform3f(uniforms.toLight, toLight.x, toLight.y, toLight.z);
    const Color& lc = list.light.color;
    float i = list.light.intensity;
    glUniform3f(uniforms.lightColor, lc.r * i, lc.g * i, lc.b * i);
    glUniform3f(uniforms.ambient, list.ambient.r, list.ambient.g, list.ambient.b);
    glUniform3f(uniforms.cameraPosition, camera.position.x, camera.position.y, camera.position.z);

    glUniform1i(uniforms.shadows, shadowsOn_ ? 1 : 0);
    glUniformMatrix4fv(uniforms.shadowMatrix, 1, GL_FALSE, shadow_.matrix.m);
    // Shadows fade out over the last fifth of their distance instead of stopping at a line.
    const float fadeEnd = list.light.shadowDistance;
    glUniform2f(uniforms.shadowFade, fadeEnd * 0.8f, 1.0f / std::max(fadeEnd * 0.2f, 1e-3f));

    float positions[kMaxPointLights * 4] = {}, colors[kMaxPointLights * 3] = {};
    for (int p = 0; p < pointCount_; ++p) {
        const PointLightDraw& light = list.pointLights[static_cast<std::size_t>(p)];
        positions[p * 4 + 0] = light.position.x;
        positions[p * 4 + 1] = light.position.y;
        positions[p * 4 + 2] = light.position.z;
        positions[p * 4 + 3] = std::max(light.range, 1e-3f);
        colors[p * 3 + 0] = light.color.r * light.intensity;
        colors[p * 3 + 1] = light.color.g * light.intensity;
        colors[p * 3 + 2] = light.color.b * light.intensity;
    }
    glUniform4fv(uniforms.pointPositions, kMaxPointLights, positions);
    glUniform3fv(uniforms.pointColors, kMaxPointLights, colors);

    const Color& sky = list.camera.clearColor;
    glUniform3f(uniforms.fogColor, sky.r, sky.g, sky.b);
    const float fogLength = list.camera.fogEnd - list.camera.fogStart;
    glUniform2f(uniforms.fog, list.camera.fogStart, fogLength > 0 ? 1.0f / fogLength : 0.0f);
}

void MeshPass::drawOpaque(const RenderList& list, const CameraMatrices& camera) {
    setFrameUniforms(list, camera);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    drawBatches(opaqueBatches_, true);
    drawBatches(outlineBatches_, true);
    glCullFace(GL_BACK);
}

void MeshPass::drawTransparent(const RenderList& list, const CameraMatrices& camera) {
    if (transparentBatches_.empty()) return;
    setFrameUniforms(list, camera);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    drawBatches(transparentBatches_, true);
    glCullFace(GL_BACK);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
