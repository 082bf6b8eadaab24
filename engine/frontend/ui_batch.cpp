/*
 * Gathers UI triangles in vertices_ and sends them to GL in one draw when the state they depend on
 * is about to change. begin() sets the matrix and glyph atlas, setImage() picks the image, and
 * quad() and triangle() add vertices that flush() draws with whatever image_ and glyphs_ hold
 * then. So begin() comes first, and setImage() before the image quads that need it.
 */
#include "ui_batch.h"

#include <cstddef>

#include "shaders.h"

namespace engine {

UiVertex uiVertex(float x, float y, float u, float v, Color c, float mode) {
    // Adding 0.5 rounds to the nearest byte: 0.5 gives 128, and 1 gives 255.5, cut to 255. The
    // clamp keeps the value within what a byte holds.
    auto byte = [](float f) { return static_cast<uint8_t>(clamp01(f) * 255.0f + 0.5f); };
    return {x, y, u, v, byte(c.r), byte(c.g), byte(c.b), byte(c.a), mode};
}

UiBatch::UiBatch() : program_("ui", shaders::kUiVertex, shaders::kUiFragment) {
    matrixUniform_ = program_.uniform("uMatrix");
    program_.use();
    glUniform1i(program_.uniform("uImage"), 0);
    glUniform1i(program_.uniform("uGlyphs"), 1);

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // Each glVertexAttribPointer call records the buffer bound at that moment, so this comes
    // before them.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales the bytes back to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(UiVertex, mode)));
    glBindVertexArray(0);

    // A bound sampler overrides the texture's own settings, so the same texture can repeat on a
    // mesh and clamp here, without the opposite edge bleeding in.
    glGenSamplers(1, &sampler_);
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

UiBatch::~UiBatch() {
    glDeleteSamplers(1, &sampler_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void UiBatch::begin(const Mat4& matrix, GLuint glyphTexture) {
    // Triangles still waiting belong to the old matrix and atlas, so they are drawn before either
    // is replaced.
    flush();
    program_.use();
    glUniformMatrix4fv(matrixUniform_, 1, GL_FALSE, matrix.m);
    glyphs_ = glyphTexture;
    image_ = 0;
}

void UiBatch::setImage(GLuint texture) {
    if (texture == image_) return;
    // flush() binds image_, so it has to run while that still names the old texture.
    flush();
    image_ = texture;
}

void UiBatch::triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
}

void UiBatch::quad(const Rect& p, const Rect& uv, Color color, float mode) {
    UiVertex tl = uiVertex(p.x, p.y, uv.x, uv.y, color, mode);
    UiVertex tr = uiVertex(p.x + p.width, p.y, uv.x + uv.width, uv.y, color, mode);
    UiVertex br =
        uiVertex(p.x + p.width, p.y + p.height, uv.x + uv.width, uv.y + uv.height, color, mode);
    UiVertex bl = uiVertex(p.x, p.y + p.height, uv.x, uv.y + uv.height, color, mode);
    triangle(tl, tr, br);
    triangle(tl, br, bl);
}

void UiBatch::flush() {
    // With nothing collected, no call is made or counted, so changing images before adding
    // triangles costs no draw.
    if (vertices_.empty()) return;
    program_.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, image_);
    glBindSampler(0, sampler_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glyphs_);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // A fresh buffer each time lets the driver keep drawing from the previous one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    // Left bound, the sampler would also clamp textures that later draws put on unit 0.
    glBindSampler(0, 0);
    glBindVertexArray(0);
    vertices_.clear();
    ++drawCalls_;
}

}  // namespace engine
