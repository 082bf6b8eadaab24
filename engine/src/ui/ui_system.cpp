// Pointer delivery: which control is under the pointer, and what its press, drag and release
// do.
#include <algorithm>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/ui.h"

namespace engine {

namespace {

// A disabled component never counts, but an enabled handler counts on its own, without an Image or
// Text beside it. The test says only that the object stops the pointer; whether anything answers
// is left to handlerFor.
bool catchesPointer(const GameObject& o) {
    for (const auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* image = dynamic_cast<const Image*>(c.get()); image && image->raycastTarget)
            return true;
        if (auto* text = dynamic_cast<const Text*>(c.get()); text && text->raycastTarget)
            return true;
        if (dynamic_cast<const PointerHandler*>(c.get())) return true;
    }
    return false;
}

// The last object in drawing order under `pixel` that catches the pointer. Canvases nested
// below `o` are hit on their own.
void findTopmost(const GameObject& o, const GameObject& canvasObject, Vec2 pixel,
                 const GameObject*& top) {
    // An inactive object takes its whole subtree out of the search, because the children are
    // visited only further down.
    if (!o.activeSelf()) return;
    if (&o != &canvasObject && o.getComponent<Canvas>()) return;
    // Each later match overwrites the earlier one, so a child wins over its parent and a later
    // sibling over an earlier one. Children are visited even when the pixel lies outside this
    // object's rectangle, so one that sticks out of its parent can still be hit.
    if (catchesPointer(o) && uiRectOf(o).contains(pixel)) top = &o;
    for (const GameObject* child : o.children()) findTopmost(*child, canvasObject, pixel, top);
}

// The handler for a hit object: the nearest enabled one on it or above it, within its canvas.
PointerHandler* handlerFor(const GameObject* o, const GameObject& canvasObject) {
    // The climb lets a label or icon inside a control pass the hit up to that control. Null means
    // that the hit object has no enabled handler up to the canvas root.
    for (; o; o = o->parent()) {
        for (PointerHandler* h : o->getComponents<PointerHandler>())
            if (h->enabled()) return h;
        if (o == &canvasObject) break;
    }
    return nullptr;
}

}  // namespace

// The lambda holds a bare `this`, so this object must stay alive and in place for as long as the
// engine runs its frame systems.
UISystem::UISystem(Engine& engine) : engine_(engine) {
    engine.addFrameSystem([this](float) { step(); });
}

std::vector<Canvas*> canvasesBackToFront(const Engine& engine) {
    std::vector<Canvas*> world, screen;
    for (Canvas* c : engine.findObjectsOfType<Canvas>())
        if (c->enabled()) (c->space == CanvasSpace::World ? world : screen).push_back(c);
    // The stable sort keeps canvases of equal sortOrder in the order they were found; hitTest
    // reads the list backwards, so of two equals the later one is in front.
    std::stable_sort(screen.begin(), screen.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    world.insert(world.end(), screen.begin(), screen.end());
    return world;
}

bool UISystem::toCanvas(const Canvas& canvas, Vec2 screenPixel, Vec2& pixel,
                        float* distance) const {
    if (canvas.space == CanvasSpace::Screen) {
        pixel = screenPixel;
        if (distance) *distance = 0;
        return true;
    }
    const Camera* camera = Camera::active(engine_);
    // A world canvas can only be reached through the active camera's ray; on false the caller must
    // not use `pixel`.
    if (!camera) return false;
    float d = 0;
    if (!canvas.raycast(camera->screenPointToRay(screenPixel), pixel, d)) return false;
    if (distance) *distance = d;
    return true;
}

UISystem::Hit UISystem::hitTest(Vec2 screenPixel) const {
    struct Candidate {
        float distance;
        Canvas* canvas;
        Vec2 pixel;
    };
    // Front first: screen canvases from the highest sort order, then world canvases by
    // distance along the pointer's ray.
    std::vector<Canvas*> all = canvasesBackToFront(engine_);
    std::vector<Candidate> screen, world;
    // With screen canvases of order 0 and 5 and world canvases at distances 7 and 2, the final
    // order is 5, 0, 2, 7.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        Candidate c{0, *it, {}};
        if (!c.canvas->receivesPointer) continue;
        if (!toCanvas(*c.canvas, screenPixel, c.pixel, &c.distance)) continue;
        if (!c.canvas->bounds().contains(c.pixel)) continue;
        (c.canvas->space == CanvasSpace::Screen ? screen : world).push_back(c);
    }
    std::stable_sort(world.begin(), world.end(), [](const Candidate& a, const Candidate& b) {
        return a.distance < b.distance;
    });
    screen.insert(screen.end(), world.begin(), world.end());

    for (const Candidate& c : screen) {
        const GameObject& root = c.canvas->gameObject();
        const GameObject* top = nullptr;
        findTopmost(root, root, c.pixel, top);
        // The first canvas with a catching object ends the search even if handlerFor gives null,
        // so a plain image that is a raycast target shields everything behind it.
        if (top) return {handlerFor(top, root), c.canvas, c.pixel};
    }
    return {};
}

void UISystem::setHovered(PointerHandler* handler) {
    PointerHandler* old = hovered_.get();
    if (old == handler) return;
    if (old) old->hovered_ = false;
    if (handler) handler->hovered_ = true;
    hovered_ = handler;
}

// The pressed state is cleared before pointerUp, so whatever that call sets off already finds the
// control released.
void UISystem::release(PointerHandler& handler, bool click) {
    handler.pressed_ = false;
    pressed_ = nullptr;
    handler.pointerUp(click);
}

bool UISystem::handleOpenDropdown(Vec2 screenPixel) {
    Dropdown* open = nullptr;
    for (Dropdown* d : engine_.findObjectsOfType<Dropdown>())
        if (d->isOpen() && d->enabled()) open = d;
    // With several lists open, the last one found is the one served.
    if (!open) return false;
    Vec2 pixel;
    const Canvas* canvas = canvasOf(open->gameObject());
    const bool onCanvas = canvas && toCanvas(*canvas, screenPixel, pixel, nullptr);
    open->hoveredOption_ = onCanvas ? open->optionAt(pixel) : -1;
    setHovered(nullptr);
    if (engine_.input().pointerDown()) {
        // The press chooses an option or, anywhere else, just closes the list.
        const int chosen = open->hoveredOption_;
        // The choice was copied because hoveredOption_ is reset here, and setValue comes last so
        // that the list is already hidden when the value changes.
        open->hide();
        open->hoveredOption_ = -1;
        if (chosen >= 0) open->setValue(chosen);
    }
    return true;
}

void UISystem::step() {
    ++steps_;
    const Input& in = engine_.input();
    const Vec2 pointer = in.pointer();
    PointerHandler* pressed = pressed_.get();
    // A control that stops accepting the pointer in mid-press is let go without a click.
    if (pressed && !pressed->acceptsPointer()) {
        release(*pressed, false);
        pressed = nullptr;
    }
    // An open list takes the whole frame, so nothing behind it is hovered or pressed. A press
    // already under way goes first and is finished as usual.
    if (!pressed && handleOpenDropdown(pointer)) return;

    const Hit hit = hitTest(pointer);
    PointerHandler* under = hit.handler && hit.handler->acceptsPointer() ? hit.handler : nullptr;
    // During a press only the pressed control can be hovered, so dragging across others does not
    // light them up.
    setHovered(!pressed || under == pressed ? under : nullptr);

    if (in.pointerDown()) {
        // A new press while the old one still stands means that its release was not handled, so
        // the old one ends without a click.
        if (pressed) release(*pressed, false);
        if (under) {
            pressed_ = under;
            under->pressed_ = true;
            under->pointerDown(hit.pixel);
        }
    } else if (pressed && in.pointerHeld()) {
        Vec2 pixel;
        // The pixel is worked out on the pressed control's own canvas, not the one hit, so a drag
        // goes on after the pointer leaves the control.
        const Canvas* canvas = canvasOf(pressed->gameObject());
        if (canvas && toCanvas(*canvas, pointer, pixel, nullptr)) pressed->pointerDrag(pixel);
    } else if (pressed) {
        // A click needs the pointer to come up over the control it went down on.
        release(*pressed, in.pointerUp() && under == pressed);
    }
}

}  // namespace engine
