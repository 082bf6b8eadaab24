// Collects UI triangles (images, panels, glyphs) and draws them with as few calls as possible.
//
// Glyphs come from the atlas on texture unit 1 and images from unit 0, so text and plain panels
// share one draw call; the batch is only flushed when the image texture or the matrix changes.
#pragma once

#include <vector>

#include "engine/render_list.h"
#include "gl.h"
#include "gl_program.h"

namespace engine {

struct UiVertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
    float mode;  // 0 image, 1 glyph
};

class UiBatch {
public:
    // Needs a current GL context for its whole life.
    UiBatch();
    ~UiBatch();
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;

    // Starts drawing with `matrix` (canvas pixels to clip space) and the glyph atlas texture.
    void begin(const Mat4& matrix, GLuint glyphTexture);
    void setImage(GLuint texture);
    void triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c);
    // `uv` holds u0, v0 as x, y and the uv size as width, height.
    void quad(const Rect& position, const Rect& uv, Color color, float mode);
    // Draws everything collected so far.
    void flush();
    void end() { flush(); }

    int drawCalls() const { return drawCalls_; }
    void resetStats() { drawCalls_ = 0; }

private:
    GlProgram program_;
    GLint matrixUniform_;
    GLuint vao_ = 0, vbo_ = 0;
    GLuint sampler_ = 0;  // clamps images at their edges; mesh textures repeat instead
    GLuint image_ = 0, glyphs_ = 0;
    std::vector<UiVertex> vertices_;
    int drawCalls_ = 0;
};

UiVertex uiVertex(float x, float y, float u, float v, Color color, float mode);

}  // namespace engine
