// The off-screen image the game renders into: colour and depth at the fixed target size.
#pragma once

#include "engine/png.h"
#include "gl.h"
#include "letterbox.h"

namespace engine {

class RenderTarget {
public:
    // Needs a current GL context for its whole life. Throws std::runtime_error when the
    // driver cannot make the framebuffer.
    RenderTarget(int width = kRenderWidth, int height = kRenderHeight);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Makes the target the destination of drawing, with the viewport covering it.
    void bind() const;
    // Copies the target, scaled to keep its aspect, into the window's framebuffer (bars black).
    void present(int drawableWidth, int drawableHeight) const;
    // The target's pixels, RGBA, top row first.
    RgbaImage read() const;

    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
};

}  // namespace engine
