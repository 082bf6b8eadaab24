/*
 * Owns a framebuffer with a colour texture and a depth-stencil renderbuffer, and copies its
 * contents to other framebuffers or to memory. allocate and release make and delete the three GL
 * objects together, and resize runs release before allocate. blitTo, copyDepthTo and present all
 * end in copyTo. Areas have their origin at the top left while GL counts from the bottom, so y is
 * flipped wherever an area is used.
 */
#include "render_target.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {

RenderTarget::RenderTarget(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    allocate();
}

RenderTarget::~RenderTarget() { release(); }

void RenderTarget::allocate() {
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    // The default minifying filter expects mipmaps; with only level 0 present, the texture would
    // be incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // A constructor that throws gets no destructor call, so the objects are deleted here.
        // After a failed resize the zeroed names leave the later destructor nothing to delete.
        release();
        throw std::runtime_error("render target framebuffer of " + std::to_string(width_) + " x " +
                                 std::to_string(height_) + " incomplete (status " +
                                 std::to_string(status) + ")");
    }
}

void RenderTarget::release() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteTextures(1, &color_);
    framebuffer_ = depth_ = color_ = 0;
}

void RenderTarget::resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == width_ && height == height_) return;
    // The GL objects are replaced, so names fetched earlier from framebuffer() or colorTexture()
    // must be fetched again after a change of size.
    release();
    width_ = width;
    height_ = height;
    allocate();
}

void RenderTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

// In a target 600 high, an area with y 20 and height 500 starts at GL row 80.
void RenderTarget::bind(const Rect& area) const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // GL counts rows from the bottom.
    glViewport(static_cast<int>(area.x), height_ - static_cast<int>(area.y + area.height),
               static_cast<int>(area.width), static_cast<int>(area.height));
}

void RenderTarget::blitTo(GLuint destination, int destinationHeight, const Rect& area) const {
    const bool sameSize =
        static_cast<int>(area.width) == width_ && static_cast<int>(area.height) == height_;
    // At equal sizes nearest filtering copies each pixel exactly.
    copyTo(destination, destinationHeight, area, GL_COLOR_BUFFER_BIT,
           sameSize ? GL_NEAREST : GL_LINEAR);
}

void RenderTarget::copyDepthTo(GLuint destination, int destinationHeight, const Rect& area) const {
    // GL accepts only nearest filtering for depth, and the depth formats of both framebuffers must
    // match.
    copyTo(destination, destinationHeight, area, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
}

void RenderTarget::copyTo(GLuint destination, int destinationHeight, const Rect& area,
                          GLbitfield what, GLenum filter) const {
    const int x0 = static_cast<int>(area.x);
    const int y0 = destinationHeight - static_cast<int>(area.y + area.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, destination);
    // An enabled scissor test would cut the blit to its rectangle; it stays off afterwards.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, width_, height_, x0, y0, x0 + static_cast<int>(area.width),
                      y0 + static_cast<int>(area.height), what, filter);
    // The window's framebuffer is left bound, so a caller must bind a target again before drawing
    // into it.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::present() const {
    blitTo(0, height_, Rect{0, 0, static_cast<float>(width_), static_cast<float>(height_)});
}

RgbaImage RenderTarget::read() const {
    RgbaImage image;
    image.width = width_;
    image.height = height_;
    image.rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL hands rows over bottom first; images are kept top row first.
    const std::size_t stride = static_cast<std::size_t>(width_) * 4;
    std::vector<uint8_t> row(stride);
    // Rows swap in pairs towards the middle: of 5 rows, 0 and 4, then 1 and 3 change places, and
    // row 2 stays.
    for (int y = 0; y < height_ / 2; ++y) {
        uint8_t* top = &image.rgba[y * stride];
        uint8_t* bottom = &image.rgba[(height_ - 1 - y) * stride];
        std::memcpy(row.data(), top, stride);
        std::memcpy(top, bottom, stride);
        std::memcpy(bottom, row.data(), stride);
    }
    return image;
}

}  // namespace engine
