// What the world looks like, as components: cameras, the light and the meshes of objects.
//
// These hold no graphics state. Each frame buildRenderList (scene_render.h) reads them into a
// RenderList for the front end, so a headless run keeps the same picture of the scene as a
// windowed one. Screen positions (Camera::screenPointToRay) are pixels of the kRenderWidth x
// kRenderHeight (800 x 500) layout space, whatever size the window draws at.
#pragma once

#include <string>

#include "engine/behaviour.h"
#include "engine/render_list.h"
#include "engine/type_registry.h"

namespace engine {

// A line through the world: `direction` is of unit length.
struct Ray {
    Vec3 origin;
    Vec3 direction;

    Vec3 at(float distance) const { return origin + direction * distance; }
};

// A perspective camera looking along its object's forward (+Z).
class Camera : public Behaviour {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.1f;   // scene units
    float farClip = 1000;    // scene units
    Color clearColor{0.157f, 0.188f, 0.251f, 1};
    // Among several enabled cameras on active objects the one with the highest depth is used
    // (the first one found on a tie).
    float depth = 0;
    // Fog towards clearColor between these distances (scene units); off unless fogEnd is
    // beyond fogStart.
    float fogStart = 0;
    float fogEnd = 0;
    // Width / height of the picture the camera draws, or 0 for the layout space's own 800 / 500.
    // A front end shows a camera of another aspect in the smallest rectangle of that aspect
    // centred on the layout area and covering it (the window, when the aspect is the window's),
    // so the world is never stretched; the field of view is that rectangle's.
    float aspect = 0;

    // The camera the world is seen through, or nullptr when there is none.
    static Camera* active(const Engine& engine);

    // The ray from the camera through a pixel of the layout space (origin top left, y down),
    // for the picture `aspect` describes. It starts on the near plane.
    Ray screenPointToRay(Vec2 pixel) const;

    static void describe(TypeBuilder<Camera>& t) {
        t.field("fieldOfView", &Camera::fieldOfView);
        t.field("nearClip", &Camera::nearClip);
        t.field("farClip", &Camera::farClip);
        t.field("clearColor", &Camera::clearColor);
        t.field("depth", &Camera::depth);
        t.field("fogStart", &Camera::fogStart);
        t.field("fogEnd", &Camera::fogEnd);
        t.field("aspect", &Camera::aspect);
    }
};

// A directional light shining along its object's forward. The scene uses one; with several,
// the first enabled one on an active object lights the world.
class Light : public Behaviour {
public:
    Color color = Color::white();
    float intensity = 1;
    Color ambient{0.353f, 0.353f, 0.392f, 1};  // the light that reaches every surface
    bool shadows = true;                       // opaque meshes cast shadows in this light
    float shadowDistance = 25;  // scene units from the camera within which shadows are drawn

    static void describe(TypeBuilder<Light>& t) {
        t.field("color", &Light::color);
        t.field("intensity", &Light::intensity);
        t.field("ambient", &Light::ambient);
        t.field("shadows", &Light::shadows);
        t.field("shadowDistance", &Light::shadowDistance);
    }
};

// A light shining from its object's position in every direction, fading to nothing at `range`
// (a desk lamp, a bulb). It adds to the directional light and casts no shadows; the renderer
// uses at most kMaxPointLights of them, the first ones found.
class PointLight : public Behaviour {
public:
    Color color = Color::white();
    float intensity = 1;
    float range = 3;  // scene units

    static void describe(TypeBuilder<PointLight>& t) {
        t.field("color", &PointLight::color);
        t.field("intensity", &PointLight::intensity);
        t.field("range", &PointLight::range);
    }
};

// Draws one of the unit primitive shapes (render_list.h) with the object's transform.
class MeshRenderer : public Behaviour {
public:
    Shape shape = Shape::Box;
    Color color = Color::white();  // alpha is used when `transparent` is set
    // An image asset name such as "walls/brick" (assets/images/walls/brick.png), or empty.
    std::string texture;
    Vec2 uvScale{1, 1};
    bool transparent = false;
    bool unlit = false;
    bool outline = false;  // the highlight shell around the mesh
    Color outlineColor = kOutlineColor;
    bool castShadows = true;  // in the directional light, when it has shadows on

    static void describe(TypeBuilder<MeshRenderer>& t) {
        t.field("shape", &MeshRenderer::shape);
        t.field("color", &MeshRenderer::color);
        t.field("texture", &MeshRenderer::texture);
        t.field("uvScale", &MeshRenderer::uvScale);
        t.field("transparent", &MeshRenderer::transparent);
        t.field("unlit", &MeshRenderer::unlit);
        t.field("outline", &MeshRenderer::outline);
        t.field("outlineColor", &MeshRenderer::outlineColor);
        t.field("castShadows", &MeshRenderer::castShadows);
    }

protected:
    void Awake() override;
};

// The file behind an image asset name ("ui/crosshair" -> <assetDir>/images/ui/crosshair.png).
// Empty when the name is empty or would leave the image folder (an absolute path, "..").
std::string imageAssetPath(const Engine& engine, std::string_view name);
// The same for any asset folder: <assetDir>/<folder>/<name><extension>, empty when the name is
// empty or would leave the folder.
std::string assetFilePath(const Engine& engine, std::string_view folder, std::string_view name,
                          std::string_view extension);

}  // namespace engine

ENGINE_ENUM_NAMES(engine::Shape, "Box", "Sphere", "Cylinder", "Capsule", "Plane", "Quad");
