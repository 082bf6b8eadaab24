// One frame's worth of drawing, handed from the engine to the renderer.
//
// The engine walks the scene once per frame and fills a RenderList: the camera, the light, the
// meshes of the world, text and images placed on canvases in the world, and the screen-space UI.
// The renderer only reads it. Everything is plain data so that a headless run can fill and
// inspect a list without any graphics, and clear() keeps the vectors' capacity so that a list
// kept across frames stops allocating once it has seen a typical frame.
//
// Colours are drawn as given, without conversion between colour spaces.
//
// Units: world positions in scene units (metres), angles in degrees, screen-space UI in pixels of
// the fixed 800 x 500 layout space with the origin at the top left and y pointing down.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/color.h"
#include "engine/math.h"

namespace engine {

// The layout space of the screen's UI and of screen positions. The front end fits it into the
// window and draws at the window's own resolution (engine/frontend/renderer.h).
inline constexpr int kRenderWidth = 800;
inline constexpr int kRenderHeight = 500;

// A colour from 0..255 channel values, as colours are usually written down.
constexpr Color rgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// The highlight shell's colour where a renderer sets none of its own.
inline constexpr Color kOutlineColor = rgba8(255, 220, 64);

// An axis-aligned rectangle; x, y is its top-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    bool contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Whether the two share any area (touching edges do not count).
    bool overlaps(const Rect& o) const {
        return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
    }
};

// A texture made by the front end (FrontEnd::createTexture). 0 means "no texture".
using TextureId = uint32_t;

// A string stored in the list's own pool (RenderList::strings), so that per-frame text does not
// allocate once the pool has grown. Valid until the list is cleared.
struct StringRef {
    uint32_t offset = 0, length = 0;
    bool empty() const { return length == 0; }
};

// The primitive meshes the world is built from, each of unit size and centred on its origin:
// Box 1 x 1 x 1; Sphere diameter 1; Cylinder and Capsule diameter 1, height 2 along Y;
// Plane 10 x 10 in XZ facing +Y; Quad 1 x 1 in XY facing -Z (towards a camera looking along +Z).
// Scale them with the model matrix.
enum class Shape : uint8_t { Box, Sphere, Cylinder, Capsule, Plane, Quad };

struct CameraView {
    bool active = true;  // without an active camera only the clear colour and the UI are drawn
    Vec3 position;
    Quat rotation;            // looks along its +Z
    float fovY = 60;          // vertical field of view, degrees
    float nearClip = 0.1f;    // scene units
    float farClip = 1000.0f;  // scene units
    float aspect = 0;         // width / height; 0 means the render target's own 800 / 500
    Color clearColor = rgba8(40, 48, 64);
    // Distance fog towards the clear colour, so the far world fades into the sky: none before
    // fogStart, all clear colour from fogEnd on (scene units from the camera). Off unless
    // fogEnd > fogStart.
    float fogStart = 0, fogEnd = 0;
};

struct DirectionalLight {
    Vec3 direction = Vec3{0.3f, -1.0f, 0.5f};  // the way the light travels, need not be unit
    Color color;
    float intensity = 1.0f;
    // Shadows from the opaque meshes that cast them, in a shadow map fitted to the part of the
    // view up to shadowDistance (scene units) from the camera; beyond it they fade out.
    bool shadows = false;
    float shadowDistance = 25.0f;
};

// A light at a point that fades out to nothing at `range` (a lamp, a bulb). The renderer uses
// the first kMaxPointLights of the list.
struct PointLightDraw {
    Vec3 position;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 3.0f;  // scene units
};
inline constexpr int kMaxPointLights = 4;

struct MeshDraw {
    Shape shape = Shape::Box;
    // A loaded model's mesh (engine/model.h, ModelLibrary::mesh), drawn instead of `shape`
    // with the same model matrix; 0: the shape.
    uint32_t mesh = 0;
    Mat4 model;                // object to world
    Color color;               // multiplies the texture
    TextureId texture = 0;     // 0: untextured, unless `image` names a file
    StringRef image;           // a PNG file path, loaded once and cached by the front end
    Vec2 uvScale{1, 1};        // repeats the texture, e.g. across a large ground plane
    bool transparent = false;  // blended with the colour's alpha, drawn after opaque meshes
    bool unlit = false;        // colour as given, without the light (screens, lamps)
    bool outline = false;      // draws a highlight shell around the mesh
    bool castShadows = true;   // opaque meshes only; transparent ones never do
    Color outlineColor = kOutlineColor;
    float outlineWidth = 0.02f;  // scene units
};

// A flat rectangle in the world that carries UI (the text printed on a document).
// `placement` maps the unit Quad (1 x 1 in XY, facing -Z) into the world; `pixelSize` is the
// canvas's resolution, in which its items are laid out (origin top left, y down).
struct WorldCanvas {
    Mat4 placement;
    Vec2 pixelSize{512, 512};
};

// Which canvas a UI item is drawn on: kScreen, or an index returned by RenderList::addCanvas.
inline constexpr int kScreen = -1;

enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Middle, Bottom };

// A filled rectangle: a panel, an image, a fade.
struct UiRect {
    int canvas = kScreen;
    Rect rect;
    Color color;
    TextureId texture = 0;  // 0: plain colour, unless `image` names a file
    StringRef image;
    float cornerRadius = 0;  // pixels
};

// Text laid out inside `box`. Lines break at '\n', and at the box's width when `wrap` is set.
// With `richText`, colour tags (<color=red>...</color>) change the colour of parts of it.
struct UiText {
    int canvas = kScreen;
    Rect box;
    StringRef text;       // UTF-8
    float fontSize = 20;  // em size in pixels; lines are the font's line height apart
    Color color;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wrap = true;
    bool richText = true;
};

enum class WidgetKind : uint8_t { Button, Slider, Toggle, Dropdown };

// Visual state bits of a widget; the widget logic (in the engine core) decides them.
enum WidgetState : uint8_t {
    kWidgetHovered = 1 << 0,
    kWidgetFocused = 1 << 1,
    kWidgetPressed = 1 << 2,
    kWidgetDisabled = 1 << 3,
    kWidgetOpen = 1 << 4,  // a drop-down showing its options
};

// A control drawn by the front end in its own style.
struct UiWidget {
    int canvas = kScreen;
    WidgetKind kind = WidgetKind::Button;
    Rect rect;
    StringRef label;    // button caption, toggle label, drop-down's current choice
    StringRef options;  // drop-down options, separated by '\n'
    int selected = -1;  // highlighted option of an open drop-down
    float value = 0;    // slider position in [0, 1]; a toggle is on when value >= 0.5
    uint8_t state = 0;  // WidgetState bits
    float fontSize = 20;
    Color tint = rgba8(70, 90, 120);
};

enum class UiKind : uint8_t { Rect, Text, Widget };

// One UI draw in submission order: `index` points into rects, texts or widgets.
struct UiCommand {
    UiKind kind;
    uint32_t index;
};

class RenderList {
public:
    CameraView camera;
    DirectionalLight light;
    Color ambient = rgba8(90, 90, 100);
    std::vector<PointLightDraw> pointLights;

    std::vector<MeshDraw> meshes;
    std::vector<WorldCanvas> canvases;

    // UI items. Add them with addRect / addText / addWidget, which also record the order in
    // `ui`: later items are drawn on top of earlier ones on the same canvas.
    std::vector<UiRect> rects;
    std::vector<UiText> texts;
    std::vector<UiWidget> widgets;
    std::vector<UiCommand> ui;

    std::string strings;  // pool behind every StringRef

    // Empties the list for the next frame; the camera, light and ambient are kept.
    void clear() {
        pointLights.clear();
        meshes.clear();
        canvases.clear();
        rects.clear();
        texts.clear();
        widgets.clear();
        ui.clear();
        strings.clear();
    }

    StringRef intern(std::string_view s) {
        StringRef r{static_cast<uint32_t>(strings.size()), static_cast<uint32_t>(s.size())};
        strings.append(s);
        return r;
    }
    std::string_view str(StringRef r) const {
        if (r.offset > strings.size() || r.length > strings.size() - r.offset) return {};
        return std::string_view(strings).substr(r.offset, r.length);
    }

    int addCanvas(const WorldCanvas& canvas) {
        canvases.push_back(canvas);
        return static_cast<int>(canvases.size()) - 1;
    }
    void addRect(const UiRect& rect) {
        ui.push_back({UiKind::Rect, static_cast<uint32_t>(rects.size())});
        rects.push_back(rect);
    }
    void addText(const UiText& text) {
        ui.push_back({UiKind::Text, static_cast<uint32_t>(texts.size())});
        texts.push_back(text);
    }
    // Convenience: stores `utf8` in the pool and adds the text item.
    void addText(UiText text, std::string_view utf8) {
        text.text = intern(utf8);
        addText(text);
    }
    void addWidget(const UiWidget& widget) {
        ui.push_back({UiKind::Widget, static_cast<uint32_t>(widgets.size())});
        widgets.push_back(widget);
    }
};

}  // namespace engine
