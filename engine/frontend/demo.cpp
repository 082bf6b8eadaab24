/*
 * Fills a render list with a test picture: solid shapes, a board with printed text, a translucent
 * pane, then screen panels, text and widgets under a fade. All motion is computed from the time
 * passed in and nothing is kept between calls, so equal arguments describe the same picture. The
 * list is emptied first and then appended to in a fixed order, which matters because some steps
 * refer to earlier entries by index.
 */
#include "demo.h"

#include <cmath>
#include <string>

namespace engine {

namespace {

void addShape(RenderList& list, Shape shape, Vec3 position, Vec3 size, Color color, float spin) {
    MeshDraw mesh;
    mesh.shape = shape;
    mesh.model = Mat4::trs(position, Quat::euler(0, spin, 0), size);
    mesh.color = color;
    list.meshes.push_back(mesh);
}

UiText text(Rect box, float size, Color color, HAlign align = HAlign::Left) {
    UiText t;
    t.box = box;
    t.fontSize = size;
    t.color = color;
    t.hAlign = align;
    return t;
}

}  // namespace

void buildDemoScene(RenderList& list, float seconds, int extraShapes) {
    // Lets a caller reuse one list every frame; without it the meshes would pile up and the fixed
    // index used below would point into an old frame.
    list.clear();
    list.camera.position = {0, 2.2f, -7};
    list.camera.rotation = Quat::euler(12, 0, 0);
    list.camera.fovY = 55;
    list.light.direction = {0.4f, -1.0f, 0.6f};
    const float spin = seconds * 20;

    MeshDraw ground;
    ground.shape = Shape::Plane;
    ground.model = Mat4::trs({0, 0, 3}, Quat::identity(), {2, 1, 2});
    ground.color = rgba8(90, 120, 70);
    list.meshes.push_back(ground);

    addShape(list, Shape::Box, {-3, 0.5f, 0}, {1, 1, 1}, rgba8(200, 60, 50), spin);
    addShape(list, Shape::Sphere, {-1.5f, 0.6f, 0}, {1.2f, 1.2f, 1.2f}, rgba8(60, 110, 210), spin);
    addShape(list, Shape::Cylinder, {0, 0.75f, 0}, {0.8f, 0.75f, 0.8f}, rgba8(220, 190, 60), spin);
    addShape(list, Shape::Capsule, {1.5f, 1, 0}, {0.8f, 1, 0.8f}, rgba8(170, 90, 200), spin);
    // Index 2 counts the ground as 0 and the box as 1, so a mesh inserted before the sphere would
    // move the outline to another shape.
    list.meshes[2].outline = true;  // the sphere, as if pointed at

    // A notice board with its text printed on the paper pinned to it.
    addShape(list, Shape::Box, {3.1f, 1.3f, 0}, {1.7f, 1.3f, 0.1f}, rgba8(120, 80, 50), 0);
    addShape(list, Shape::Box, {3.1f, 1.3f, -0.06f}, {1.5f, 1.1f, 0.02f}, rgba8(235, 230, 215), 0);
    WorldCanvas paper;
    // The paper's front face lies at z -0.07 (centre -0.06, half of 0.02), so the canvas sits
    // 0.001 nearer the camera to keep the two from fighting over depth.
    paper.placement = Mat4::trs({3.1f, 1.3f, -0.071f}, Quat::identity(), {1.5f, 1.1f, 1});
    // 300 x 220 pixels over 1.5 x 1.1 units is 200 pixels per unit both ways, so the letters are
    // not stretched.
    paper.pixelSize = {300, 220};
    int canvas = list.addCanvas(paper);
    UiText printed = text({12, 12, 276, 196}, 40, rgba8(30, 30, 60), HAlign::Center);
    printed.canvas = canvas;
    list.addText(printed, "ПАСПОРТ\nPasaport\n护照");

    for (int i = 0; i < extraShapes; ++i) {
        // Rows of 20 centred on x = 0, going away from the camera: shape 45 gets x = -4.5, drawn
        // at -4.05, and z = 6.
        float x = static_cast<float>(i % 20) - 9.5f, z = 4.0f + static_cast<float>(i / 20);
        // The remainders keep red within 80 to 249 and blue within 51 to 200, so neither cast to a
        // byte wraps.
        addShape(list, static_cast<Shape>(i % 4), {x * 0.9f, 0.3f, z}, {0.5f, 0.5f, 0.5f},
                 rgba8(static_cast<uint8_t>(80 + i * 37 % 170), 140,
                       static_cast<uint8_t>(200 - i * 13 % 150)),
                 spin + static_cast<float>(i));
    }

    MeshDraw pane;
    pane.shape = Shape::Quad;
    pane.model = Mat4::trs({-0.8f, 1.2f, -1.5f}, Quat::identity(), {1.5f, 1, 1});
    pane.color = rgba8(180, 220, 255, 90);
    pane.transparent = true;
    list.meshes.push_back(pane);

    list.addRect(UiRect{kScreen, {10, 10, 780, 96}, rgba8(20, 24, 32, 200), 0, {}, 8});
    list.addText(text({20, 16, 760, 30}, 22, rgba8(255, 255, 255)),
                 "终于，这封信我们已经等了好几天了。");
    list.addText(text({20, 46, 380, 26}, 18, rgba8(220, 220, 220)),
                 "В конце концов, мы ждали этого письма.");
    list.addText(text({400, 46, 380, 26}, 18, rgba8(220, 220, 220)),
                 "Sonunda, bu mektubu günlerce bekledik.");
    // The counter gains 37 a second and wraps at 10000, after about 270 seconds, so it stays
    // within four digits.
    int money = static_cast<int>(seconds * 37) % 10000;
    list.addText(
        text({20, 74, 760, 26}, 18, rgba8(230, 230, 230)),
        "<color=#7CFC00>" + std::to_string(money) + " 元钱</color>  <color=red>Denied</color>");

    UiWidget button;
    button.kind = WidgetKind::Button;
    button.rect = {20, 440, 140, 40};
    button.label = list.intern("新游戏");
    list.addWidget(button);
    UiWidget slider;
    slider.kind = WidgetKind::Slider;
    slider.rect = {190, 450, 200, 20};
    // Maps the sine's -1 to 1 onto the slider's 0 to 1, starting from the middle.
    slider.value = 0.5f + 0.5f * std::sin(seconds);
    slider.state = kWidgetFocused;
    list.addWidget(slider);
    UiWidget toggle;
    toggle.kind = WidgetKind::Toggle;
    toggle.rect = {420, 446, 200, 28};
    toggle.label = list.intern("Français");
    toggle.value = 1;
    list.addWidget(toggle);

    // A fade over everything, as between scenes.
    float fade = 0.5f - 0.5f * std::cos(seconds * 0.5f);
    // The fade swings between 0 and 1 about every 12.6 seconds; scaled by 0.3, it dims the picture
    // but never hides it.
    list.addRect(UiRect{
        kScreen, {0, 0, kRenderWidth, kRenderHeight}, Color{0, 0, 0, fade * 0.3f}, 0, {}, 0});
}

}  // namespace engine
