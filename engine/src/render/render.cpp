#include "engine/render.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/object.h"

namespace engine {

ENGINE_COMPONENT(Camera);
ENGINE_COMPONENT(Light);
ENGINE_COMPONENT(PointLight);
ENGINE_COMPONENT(MeshRenderer);

Camera* Camera::active(const Engine& engine) {
    Camera* best = nullptr;
    for (Camera* c : engine.findObjectsOfType<Camera>())
        if (c->enabled() && (!best || c->depth > best->depth)) best = c;
    return best;
}

Ray Camera::screenPointToRay(Vec2 pixel) const {
    const float layoutAspect = static_cast<float>(kRenderWidth) / kRenderHeight;
    // A camera drawing a taller picture than the layout area shows the field of view over that
    // picture's height, of which the layout area is the middle part; a wider one only adds to
    // the sides.
    const float shownPart = aspect > 0 ? std::min(1.0f, aspect / layoutAspect) : 1.0f;
    const float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad) * shownPart;
    const float ndcX = pixel.x / kRenderWidth * 2 - 1;
    const float ndcY = 1 - pixel.y / kRenderHeight * 2;
    // The point on the plane one unit in front of the camera, in the camera's own axes.
    const Vec3 onUnitPlane{ndcX * tanHalf * layoutAspect, ndcY * tanHalf, 1};
    const Transform& t = transform();
    const Quat r = t.rotation();
    return {t.position() + r * (onUnitPlane * nearClip), (r * onUnitPlane).normalized()};
}

void MeshRenderer::Awake() {
    if (!texture.empty() && imageAssetPath(engine(), texture).empty()) {
        engine().log().error(gameObject().path() + ": MeshRenderer: texture \"" + texture +
                             "\" is not an image asset name; drawn untextured");
        texture.clear();
    }
}

std::string imageAssetPath(const Engine& engine, std::string_view name) {
    return assetFilePath(engine, "images", name, ".png");
}

std::string assetFilePath(const Engine& engine, std::string_view folder, std::string_view name,
                          std::string_view extension) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return {};
    // Every part of the name must be a plain folder or file name.
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return {};
        start = end + 1;
    }
    return (engine.assetDir() / folder / (std::string(name) + std::string(extension))).string();
}

}  // namespace engine
