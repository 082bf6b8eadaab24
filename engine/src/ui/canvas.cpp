// Canvases and the layout of UI rectangles in their pixels.
#include <cmath>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace engine {

ENGINE_COMPONENT(Canvas);
ENGINE_COMPONENT(UIRect);
ENGINE_COMPONENT(Text);
ENGINE_COMPONENT(Image);

void Canvas::Awake() { engine().service<UISystem>(); }

// The origin is the top left corner. A screen canvas takes the render size and ignores
// `pixelSize`.
Rect Canvas::bounds() const {
    if (space == CanvasSpace::Screen)
        return {0, 0, static_cast<float>(kRenderWidth), static_cast<float>(kRenderHeight)};
    return {0, 0, pixelSize.x, pixelSize.y};
}

// The pixel size becomes a scale in the object's local space: 800 pixels at 0.01 units each give 8
// units, which the object's own scale then multiplies.
Mat4 Canvas::placement() const {
    const Vec3 size{pixelSize.x * unitsPerPixel, pixelSize.y * unitsPerPixel, 1};
    return transform().localToWorld() * Mat4::trs(Vec3::zero(), Quat::identity(), size);
}

// The outputs count only when the result is true. A hit beyond the canvas edges also returns true,
// so `pixel` may lie outside bounds().
bool Canvas::raycast(const Ray& ray, Vec2& pixel, float& distance) const {
    const Transform& t = transform();
    const Vec3 normal = t.forward();
    const float facing = dot(ray.direction, normal);
    // A ray almost parallel to the canvas would divide by nearly zero. The sign is not tested, so
    // both faces can be hit.
    if (std::fabs(facing) < 1e-6f) return false;
    distance = dot(t.position() - ray.origin, normal) / facing;
    if (distance < 0) return false;
    // The canvas's centre is its object's origin; its pixels run right along local +X and
    // down along local -Y.
    const Vec3 local = t.inverseTransformPoint(ray.at(distance));
    // With 200 by 100 pixels at 0.01 units each, the local point (0.5, 0.25) becomes pixel (150,
    // 25).
    pixel = {local.x / unitsPerPixel + pixelSize.x * 0.5f,
             pixelSize.y * 0.5f - local.y / unitsPerPixel};
    return true;
}

Canvas* canvasOf(const GameObject& object) { return object.getComponentInParent<Canvas>(); }

// Recurses up to the nearest canvas, or to the render area if there is none. An object without a
// UIRect takes its parent's rectangle, but its own scale and position still apply.
Rect uiRectOf(const GameObject& object) {
    if (const Canvas* own = object.getComponent<Canvas>()) return own->bounds();
    const GameObject* parent = object.parent();
    const Rect p =
        parent ? uiRectOf(*parent)
               : Rect{0, 0, static_cast<float>(kRenderWidth), static_cast<float>(kRenderHeight)};
    Rect r = p;
    Vec2 pivot{0.5f, 0.5f};
    if (const UIRect* layout = object.getComponent<UIRect>()) {
        // Anchors are fractions of the parent and offsets are pixels: in a 200 by 100 parent at
        // 0,0, anchors (0,0) and (1,1) with offsets (10,10) and (-10,-10) give 10, 10, 180, 80.
        const float left = p.x + layout->anchorMin.x * p.width + layout->offsetMin.x;
        const float top = p.y + layout->anchorMin.y * p.height + layout->offsetMin.y;
        const float right = p.x + layout->anchorMax.x * p.width + layout->offsetMax.x;
        const float bottom = p.y + layout->anchorMax.y * p.height + layout->offsetMax.y;
        r = {left, top, right - left, bottom - top};
        pivot = layout->pivot;
    }
    const Transform& t = object.transform();
    const Vec3 s = t.localScale();
    const Vec3 move = t.localPosition();
    // Scaling leaves the pivot point in place: x 0, width 100, pivot 0.5 and scale 2 give width
    // 200 and x -50, before the local position is added.
    const Vec2 fixed{r.x + pivot.x * r.width, r.y + pivot.y * r.height};
    r.width *= s.x;
    r.height *= s.y;
    r.x = fixed.x - pivot.x * r.width + move.x;
    r.y = fixed.y - pivot.y * r.height + move.y;
    return r;
}

void Image::Awake() {
    if (!image.empty() && imageAssetPath(engine(), image).empty()) {
        engine().log().error(gameObject().path() + ": Image: image \"" + image +
                             "\" is not an image asset name; drawn as plain colour");
        image.clear();
    }
}

}  // namespace engine
