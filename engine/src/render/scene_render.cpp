/*
 * Flattens the current scene into a RenderList. The list is cleared first, then filled with the
 * active camera, the lights, the meshes and last the UI, one canvas after another from back to
 * front. Each canvas gets its own CanvasWriter, which walks the object tree and adds items in the
 * order they are to be drawn. Paths and labels are interned in the list, and the items hold what
 * intern returns.
 */
#include "engine/scene_render.h"

#include <string>

#include "engine/engine.h"
#include "engine/model.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/ui.h"

namespace engine {

namespace {

void addCamera(Engine& engine, RenderList& list) {
    const Camera* camera = Camera::active(engine);
    // Without an active camera the remaining camera fields stay as list.clear() left them.
    list.camera.active = camera != nullptr;
    if (!camera) return;
    const Transform& t = camera->transform();
    list.camera.position = t.position();
    list.camera.rotation = t.rotation();
    list.camera.fovY = camera->fieldOfView;
    list.camera.nearClip = camera->nearClip;
    list.camera.farClip = camera->farClip;
    list.camera.aspect = camera->aspect;
    list.camera.clearColor = camera->clearColor;
    list.camera.fogStart = camera->fogStart;
    list.camera.fogEnd = camera->fogEnd;
}

void addLight(Engine& engine, RenderList& list) {
    for (const Light* light : engine.findObjectsOfType<Light>()) {
        if (!light->enabled()) continue;
        list.light.direction = light->transform().forward();
        list.light.color = light->color;
        list.light.intensity = light->intensity;
        list.ambient = light->ambient;
        list.light.shadows = light->shadows;
        list.light.shadowDistance = light->shadowDistance;
        // Only the first enabled Light counts, and it also sets the ambient value. With none
        // enabled, both stay as clear() left them.
        break;
    }
    for (const PointLight* light : engine.findObjectsOfType<PointLight>()) {
        if (!light->enabled()) continue;
        list.pointLights.push_back(
            {light->transform().position(), light->color, light->intensity, light->range});
        // Checked after each push, so the list stops exactly at the limit. Lights further along in
        // the search order are dropped, whatever their distance or brightness.
        if (list.pointLights.size() == kMaxPointLights) break;
    }
}

void addMeshes(Engine& engine, RenderList& list) {
    for (const MeshRenderer* m : engine.findObjectsOfType<MeshRenderer>()) {
        if (!m->enabled()) continue;
        MeshDraw d;
        d.shape = m->shape;
        d.model = m->transform().localToWorld();
        d.color = m->color;
        if (!m->texture.empty()) d.image = list.intern(imageAssetPath(engine, m->texture));
        d.uvScale = m->uvScale;
        d.transparent = m->transparent;
        d.unlit = m->unlit;
        d.outline = m->outline;
        d.outlineColor = m->outlineColor;
        d.castShadows = m->castShadows;
        list.meshes.push_back(d);
    }
    for (const ModelRenderer* m : engine.findObjectsOfType<ModelRenderer>()) {
        if (!m->enabled()) continue;
        for (const ModelRenderer::Part& part : m->drawParts()) {
            const GameObject* anchor = part.anchor.get();
            // Parts are anchored to separate objects, so a missing or inactive anchor hides its
            // own part while the rest of the model is still drawn.
            if (!anchor || !anchor->activeInHierarchy()) continue;
            MeshDraw d;
            d.mesh = part.mesh;
            // The part's local matrix applies first and the anchor's world matrix second, so the
            // part follows its anchor as that moves.
            d.model = anchor->transform().localToWorld() * part.local;
            d.color = part.color;
            d.outline = m->outline;
            d.outlineColor = m->outlineColor;
            list.meshes.push_back(d);
        }
    }
}

HAlign horizontal(TextAnchor a) {
    // Relies on TextAnchor running left, center, right within rows that go from top to bottom.
    // Value 5 gives 5 % 3 = 2, right, and in vertical 5 / 3 = 1, middle.
    switch (static_cast<int>(a) % 3) {
        case 0:
            return HAlign::Left;
        case 1:
            return HAlign::Center;
        default:
            return HAlign::Right;
    }
}

VAlign vertical(TextAnchor a) {
    switch (static_cast<int>(a) / 3) {
        case 0:
            return VAlign::Top;
        case 1:
            return VAlign::Middle;
        default:
            return VAlign::Bottom;
    }
}

uint8_t widgetState(const Selectable& s) {
    // The flags combine, so a control can be hovered and disabled at once.
    uint8_t state = 0;
    if (s.hovered()) state |= kWidgetHovered;
    if (s.pressed()) state |= kWidgetPressed;
    if (!s.acceptsPointer()) state |= kWidgetDisabled;
    return state;
}

std::string joined(const std::vector<std::string>& options) {
    std::string out;
    for (const std::string& o : options) {
        if (!out.empty()) out += '\n';
        out += o;
    }
    return out;
}

// Adds the UI items of one canvas, walking its hierarchy in drawing order.
class CanvasWriter {
public:
    CanvasWriter(Engine& engine, RenderList& list, int canvas)
        : engine_(engine), list_(list), canvas_(canvas) {}

    void write(const GameObject& root) {
        visit(root, root);
        // Open dropdowns come after everything else in the canvas, so that later siblings do not
        // cover their option lists. openDropdowns_ is not emptied afterwards, so a writer serves
        // for one call.
        for (const Dropdown* d : openDropdowns_) addWidget(*d);
    }

private:
    void visit(const GameObject& o, const GameObject& root) {
        // Returning here skips the children too, so an inactive object hides its whole subtree and
        // activeSelf is enough for the objects below the root.
        if (!o.activeSelf()) return;
        // The root carries the canvas being written, so it is exempt from this test; otherwise
        // nothing would be drawn.
        if (&o != &root && o.getComponent<Canvas>()) return;  // drawn as a canvas of its own
        const Rect rect = uiRectOf(o);
        // The order of these loops is the drawing order within an object: images, controls, text,
        // then children on top.
        for (const Image* image : o.getComponents<Image>())
            if (image->enabled()) addImage(*image, rect);
        for (const Selectable* s : o.getComponents<Selectable>()) {
            if (!s->enabled()) continue;
            // Only the open state matters here; a closed dropdown is drawn in place like other
            // controls.
            const auto* dropdown = dynamic_cast<const Dropdown*>(s);
            if (dropdown && dropdown->isOpen())
                openDropdowns_.push_back(dropdown);
            else
                addWidget(*s);
        }
        for (const Text* text : o.getComponents<Text>())
            if (text->enabled()) addText(*text, rect);
        for (const GameObject* child : o.children()) visit(*child, root);
    }

    void addImage(const Image& image, Rect rect) {
        UiRect r;
        r.canvas = canvas_;
        r.rect = rect;
        r.color = image.color;
        if (!image.image.empty()) r.image = list_.intern(imageAssetPath(engine_, image.image));
        list_.addRect(r);
    }

    void addText(const Text& text, Rect rect) {
        UiText t;
        t.canvas = canvas_;
        t.box = rect;
        t.fontSize = text.fontSize;
        t.color = text.color;
        t.hAlign = horizontal(text.alignment);
        t.vAlign = vertical(text.alignment);
        t.wrap = text.wrap;
        t.richText = text.richText;
        list_.addText(t, text.text);
    }

    void addWidget(const Selectable& s) {
        UiWidget w;
        w.canvas = canvas_;
        // Worked out again from the object, because a postponed dropdown arrives here after visit
        // has left its rectangle behind.
        w.rect = uiRectOf(s.gameObject());
        w.state = widgetState(s);
        w.tint = s.stateColor();
        if (const auto* b = dynamic_cast<const Button*>(&s)) {
            w.kind = WidgetKind::Button;
            w.label = list_.intern(b->label);
        } else if (const auto* slider = dynamic_cast<const Slider*>(&s)) {
            w.kind = WidgetKind::Slider;
            w.value = slider->normalizedValue();
        } else if (const auto* toggle = dynamic_cast<const Toggle*>(&s)) {
            w.kind = WidgetKind::Toggle;
            w.label = list_.intern(toggle->label);
            w.value = toggle->isOn() ? 1.0f : 0.0f;
        } else if (const auto* d = dynamic_cast<const Dropdown*>(&s)) {
            w.kind = WidgetKind::Dropdown;
            // A value outside the options, as with an empty list, leaves the label unset instead
            // of reading past the end.
            if (d->value() >= 0 && d->value() < static_cast<int>(d->options.size()))
                w.label = list_.intern(d->options[d->value()]);
            w.options = list_.intern(joined(d->options));
            if (d->isOpen()) {
                w.state |= kWidgetOpen;
                // While the list is open the highlight follows the pointer. With no option
                // hovered, signalled by a negative index, it falls back to the current value.
                w.selected = d->hoveredOption() >= 0 ? d->hoveredOption() : d->value();
            }
        } else {
            return;  // a control kind the draw list has no style for
        }
        list_.addWidget(w);
    }

    // The engine and the list are borrowed and must outlive the writer, which buildRenderList
    // ensures by using it as a temporary.
    Engine& engine_;
    RenderList& list_;
    int canvas_;
    std::vector<const Dropdown*> openDropdowns_;
};

}  // namespace

void buildRenderList(Engine& engine, RenderList& list) {
    // Must come first, since the steps below append to the list and would otherwise add to its
    // previous content.
    list.clear();
    addCamera(engine, list);
    addLight(engine, list);
    addMeshes(engine, list);
    for (const Canvas* canvas : canvasesBackToFront(engine)) {
        // Screen canvases share the kScreen index. A world canvas is first registered with its
        // placement and pixel size, and its items carry the index that addCanvas returns.
        int index = kScreen;
        if (canvas->space == CanvasSpace::World)
            index = list.addCanvas({canvas->placement(), canvas->pixelSize});
        CanvasWriter(engine, list, index).write(canvas->gameObject());
    }
}

}  // namespace engine
