// Draws a RenderList into the fixed-size render target: world, world canvases, screen UI.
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
    // Needs a current GL context for its whole life; `font` must outlive it.
    explicit Renderer(FontFace& font);

    // Renders `list`, then the UI of `overlay` (the front end's own controls) on top.
    void render(const RenderList& list, const RenderList* overlay = nullptr);
    void present(int drawableWidth, int drawableHeight) const {
        target_.present(drawableWidth, drawableHeight);
    }
    RgbaImage readTarget() const { return target_.read(); }

    TextureCache& textures() { return textures_; }
    RenderStats stats() const { return stats_; }

private:
    void drawCanvases(const RenderList& list, const CameraMatrices& camera);

    RenderTarget target_;
    TextureCache textures_;
    MeshPass meshes_;
    UiRenderer ui_;
    RenderStats stats_;
};

}  // namespace engine
