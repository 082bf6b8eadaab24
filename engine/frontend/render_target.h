// An off-screen image the game renders into: colour and depth, resized as the window changes.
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

    // Gives the target a new size in pixels (at least 1 x 1); its contents are then undefined.
    // Does nothing when the size is unchanged, so calling it every frame is cheap.
    void resize(int width, int height);
    // Makes the target the destination of drawing, with the viewport covering it.
    void bind() const;
    // The same, with the viewport on `area` (pixels, origin top left, as letterbox() gives).
    void bind(const Rect& area) const;
    // Copies the whole target into `area` of `destination` (0: the window), scaled by linear
    // filtering when the sizes differ.
    void blitTo(GLuint destination, int destinationHeight, const Rect& area) const;
    // Copies the target's depth into `area` of `destination`, scaled to nearest values when the
    // sizes differ, so later draws there are hidden behind what the target holds.
    void copyDepthTo(GLuint destination, int destinationHeight, const Rect& area) const;
    // Copies the target 1:1 into the window's framebuffer of the same size.
    void present() const;
    // The target's pixels, RGBA, top row first.
    RgbaImage read() const;

    int width() const { return width_; }
    int height() const { return height_; }

    GLuint framebuffer() const { return framebuffer_; }
    // The colour as a texture (linear filtering, edges clamped), e.g. to draw it elsewhere.
    GLuint colorTexture() const { return color_; }

private:
    void allocate();
    void copyTo(GLuint destination, int destinationHeight, const Rect& area, GLbitfield what,
                GLenum filter) const;
    void release();

    int width_, height_;
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
};

}  // namespace engine
