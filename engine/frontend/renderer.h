// Draws a RenderList into a picture of the window's size: world, world canvases, screen UI.
//
// The game lays its interface out in the fixed 800 x 500 space of render_list.h. That space is
// fitted into the picture (letterbox(): the largest centred rectangle of its aspect, bars black)
// and everything is drawn at the picture's own resolution: widgets as geometry, text from glyphs
// rasterised at the size they appear on screen. The 3D view fills the same rectangle (or, for a
// camera of another aspect, viewArea() around it), drawn at the picture's resolution times the
// render scale, or at a fixed world resolution, and filtered up or down when that differs, with
// its edges smoothed on the way; the text on documents and the glass in front are then drawn at
// the picture's own resolution, so they stay crisp at any render scale.
#pragma once

#include "engine/render_list.h"
#include "font.h"
#include "mesh_pass.h"
#include "render_target.h"
#include "texture_cache.h"
#include "ui_renderer.h"

namespace engine {

struct RenderStats {
    int meshDrawCalls = 0;
    int uiDrawCalls = 0;
    std::size_t cachedGlyphs = 0;
};

class Renderer {
public:
    // The range setRenderScale accepts.
    static constexpr float kMinRenderScale = 0.25f, kMaxRenderScale = 2.0f;

    // Needs a current GL context for its whole life; `font` must outlive it. Compiles every
    // program and draws one small frame of each kind of draw off screen, so the driver has
    // prepared its code before the first frame the player sees.
    explicit Renderer(FontFace& font);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Renders `list`, then the UI of `overlay` (the front end's own controls) on top, into a
    // picture of `width` x `height` pixels (the window's drawable size).
    void render(const RenderList& list, const RenderList* overlay = nullptr,
                int width = kRenderWidth, int height = kRenderHeight);
    // Shows the last picture in the window, whose drawable has the picture's size.
    void present() const { frame_.present(); }
    // The last picture, RGBA, top row first, at the size it was rendered.
    RgbaImage readTarget() const { return frame_.read(); }

    // Pixels of the 3D view per picture pixel: below 1 renders the world coarser (faster),
    // above 1 finer (smoother edges). Clamped to [kMinRenderScale, kMaxRenderScale].
    void setRenderScale(float scale);
    float renderScale() const { return renderScale_; }
    // Smoothing of the 3D view's stair-stepped edges: on by default with graphics hardware,
    // off with a software renderer, which cannot afford it within a frame.
    void setEdgeSmoothing(bool on) { edgeSmoothing_ = on; }
    bool edgeSmoothing() const { return edgeSmoothing_; }
    // The sun's shadows, for lights that have them: on by default with graphics hardware, off
    // with a software renderer, where the shadow map costs about as much as the rest of a frame.
    void setShadows(bool on) { meshes_.setShadows(on); }
    bool shadows() const { return meshes_.shadows(); }
    // Light worked out per vertex (MeshPass::setLightPerVertex): on by default with a software
    // renderer, off with graphics hardware.
    void setLightPerVertex(bool on) { meshes_.setLightPerVertex(on); }
    bool lightPerVertex() const { return meshes_.lightPerVertex(); }
    // Draws the 3D view at `width` x `height` pixels whatever the picture's size, in place of
    // the render scale; a size that is not positive goes back to the render scale. Only while
    // scaled worlds are on (below).
    void setWorldResolution(int width, int height);
    // Whether a fixed world resolution is drawn at its size and scaled into the picture: on by
    // default with graphics hardware; off with a software renderer, where scaling the colour
    // and the depth into the picture costs more than drawing the world at the picture's size
    // (at 1203 x 752, 800 x 500 scaled took 23-28 ms a frame, the picture's own size 16-20).
    void setScaledWorld(bool on) { scaledWorld_ = on; }
    bool scaledWorld() const { return scaledWorld_; }

    TextureCache& textures() { return textures_; }
    RenderStats stats() const { return stats_; }

private:
    void drawWorld(const RenderList& list, const Rect& area, const Rect& view);
    void drawCanvases(const RenderList& list, const CameraMatrices& camera, float pixelScale);
    void resolveWorld(const Rect& view);
    void warmUp();

    RenderTarget frame_;  // the picture shown and captured
    RenderTarget world_;  // the 3D view when it is scaled, at a fixed size or smoothed
    TextureCache textures_;
    MeshPass meshes_;
    UiRenderer ui_;
    GlProgram resolve_;
    GLint resolveTexel_;
    GLuint emptyVertexArray_ = 0;  // the resolve triangle needs no attributes, GL a bound array
    RenderStats stats_;
    float renderScale_ = 1;
    bool edgeSmoothing_ = true;
    bool scaledWorld_ = true;
    int worldWidth_ = 0, worldHeight_ = 0;  // a fixed world resolution; 0: the render scale
};

}  // namespace engine
