#include "mesh_pass.h"

#include <algorithm>
#include <cstddef>

#include "primitive_mesh.h"
#include "shaders.h"

namespace engine {

namespace {

constexpr std::array<Shape, 6> kShapes{Shape::Box,     Shape::Sphere, Shape::Cylinder,
                                       Shape::Capsule, Shape::Plane,  Shape::Quad};

Vec3 column(const Mat4& m, int c) { return {m.at(0, c), m.at(1, c), m.at(2, c)}; }

// The 3 x 3 inverse transpose of the model matrix, which keeps normals perpendicular to
// surfaces under non-uniform scale.
void normalMatrix(const Mat4& model, float out[9]) {
    Mat4 inv = model.inverse();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) out[col * 3 + row] = inv.at(col, row);
}

}  // namespace

CameraMatrices cameraMatrices(const CameraView& camera, float targetAspect) {
    CameraMatrices m;
    m.position = camera.position;
    m.view = Mat4::view(camera.position, camera.rotation.normalized());
    float aspect = camera.aspect > 0 ? camera.aspect : targetAspect;
    m.projection = Mat4::perspective(camera.fovY, aspect, camera.nearClip, camera.farClip);
    m.viewProjection = m.projection * m.view;
    return m;
}

MeshPass::MeshPass(TextureCache& textures)
    : textures_(textures), program_("mesh", shaders::kMeshVertex, shaders::kMeshFragment) {
    uniforms_ = {program_.uniform("uModel"),        program_.uniform("uViewProjection"),
                 program_.uniform("uNormalMatrix"), program_.uniform("uUvScale"),
                 program_.uniform("uColor"),        program_.uniform("uToLight"),
                 program_.uniform("uLightColor"),   program_.uniform("uAmbient"),
                 program_.uniform("uLit")};
    program_.use();
    glUniform1i(program_.uniform("uTexture"), 0);
    for (Shape shape : kShapes) {
        std::vector<MeshVertex> vertices = buildPrimitive(shape);
        GpuMesh& mesh = meshes_[static_cast<std::size_t>(shape)];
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
    }
    glBindVertexArray(0);
}

MeshPass::~MeshPass() {
    for (GpuMesh& mesh : meshes_) {
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteVertexArrays(1, &mesh.vao);
    }
}

void MeshPass::setFrameUniforms(const RenderList& list, const CameraMatrices& camera) {
    program_.use();
    glUniformMatrix4fv(uniforms_.viewProjection, 1, GL_FALSE, camera.viewProjection.m);
    Vec3 toLight = -list.light.direction.normalized();
    glUniform3f(uniforms_.toLight, toLight.x, toLight.y, toLight.z);
    const Color& lc = list.light.color;
    float i = list.light.intensity;
    glUniform3f(uniforms_.lightColor, lc.r * i, lc.g * i, lc.b * i);
    glUniform3f(uniforms_.ambient, list.ambient.r, list.ambient.g, list.ambient.b);
}

void MeshPass::drawMesh(const MeshDraw& mesh, const RenderList& list, const Mat4& model,
                        Color color, bool lit) {
    const GpuMesh& gpu = meshes_[static_cast<std::size_t>(mesh.shape) % meshes_.size()];
    float normals[9];
    normalMatrix(model, normals);
    glUniformMatrix4fv(uniforms_.model, 1, GL_FALSE, model.m);
    glUniformMatrix3fv(uniforms_.normalMatrix, 1, GL_FALSE, normals);
    glUniform2f(uniforms_.uvScale, mesh.uvScale.x, mesh.uvScale.y);
    glUniform4f(uniforms_.color, color.r, color.g, color.b, color.a);
    glUniform1i(uniforms_.lit, lit ? 1 : 0);
    std::string_view image = list.str(mesh.image);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, mesh.texture    ? textures_.get(mesh.texture)
                                 : image.empty() ? textures_.white()
                                                 : textures_.image(image));
    const auto [vao, vertexCount] =
        mesh.mesh ? models_.buffers(mesh.mesh) : std::pair{gpu.vao, gpu.vertexCount};
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, vertexCount);
    ++drawCalls_;
}

// The highlight is the mesh again, grown by the outline width on every side and drawn with its
// front faces culled: only the rim that sticks out behind the real mesh stays visible.
void MeshPass::drawOutline(const MeshDraw& mesh, const RenderList& list) {
    Mat4 model = mesh.model;
    for (int c = 0; c < 3; ++c) {
        float length = column(mesh.model, c).length();
        // Unit shapes span one unit per axis (two along a cylinder's height), so growing by
        // 2 * width / extent adds `width` on each side.
        float extent =
            length * ((mesh.shape == Shape::Cylinder || mesh.shape == Shape::Capsule) && c == 1
                          ? 2.0f
                      : mesh.shape == Shape::Plane && c != 1 ? 10.0f
                                                             : 1.0f);
        float grow = extent > 1e-6f ? 1.0f + 2.0f * mesh.outlineWidth / extent : 1.0f;
        for (int r = 0; r < 3; ++r) model.at(r, c) *= grow;
    }
    glCullFace(GL_FRONT);
    MeshDraw shell = mesh;
    shell.texture = 0;
    shell.image = {};
    drawMesh(shell, list, model, mesh.outlineColor, false);
    glCullFace(GL_BACK);
}

void MeshPass::drawOpaque(const RenderList& list, const CameraMatrices& camera) {
    setFrameUniforms(list, camera);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    for (const MeshDraw& mesh : list.meshes) {
        if (mesh.transparent) continue;
        drawMesh(mesh, list, mesh.model, mesh.color, !mesh.unlit);
        if (mesh.outline) drawOutline(mesh, list);
    }
}

void MeshPass::drawTransparent(const RenderList& list, const CameraMatrices& camera) {
    order_.clear();
    for (uint32_t i = 0; i < list.meshes.size(); ++i)
        if (list.meshes[i].transparent && list.meshes[i].color.a > 0) order_.push_back(i);
    if (order_.empty()) return;
    auto distance = [&](uint32_t i) {
        return (column(list.meshes[i].model, 3) - camera.position).lengthSquared();
    };
    std::stable_sort(order_.begin(), order_.end(),
                     [&](uint32_t a, uint32_t b) { return distance(a) > distance(b); });
    setFrameUniforms(list, camera);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    for (uint32_t i : order_) {
        const MeshDraw& mesh = list.meshes[i];
        drawMesh(mesh, list, mesh.model, mesh.color, !mesh.unlit);
        if (mesh.outline) drawOutline(mesh, list);
    }
    glDepthMask(GL_TRUE);
}

}  // namespace engine
