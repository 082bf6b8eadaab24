// Every picture the game scene shows exists, decodes, and is a picture: the HUD's icons, the
// letter, the newspaper's masthead and the twelve photographs, the textures of the town.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/engine.h"
#include "engine/png.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/town/bound_component.h"
#include "test_support.h"

namespace test {
namespace {

void collect(const engine::GameObject& object, std::set<std::string>& names) {
    if (const auto* image = object.getComponent<engine::Image>(); image && !image->image.empty())
        names.insert(image->image);
    if (const auto* mesh = object.getComponent<engine::MeshRenderer>();
        mesh && !mesh->texture.empty())
        names.insert(mesh->texture);
    // The newspaper's pictures of the six days wait in its fields until a day is read.
    if (const engine::Behaviour* page = game::bound::find(&object, "Newspaper"))
        for (int day = 1; day <= 6; ++day)
            for (const char* field : {"headerSectionSprite", "header2section1Sprite"}) {
                const std::string name = "_" + std::to_string(day) + field;
                if (auto value = game::bound::get(page, name); value && value->is_string())
                    names.insert(value->get<std::string>());
            }
    for (const engine::GameObject* child : object.children()) collect(*child, names);
}

TEST(WorldPictures, EveryPictureOfTheGameSceneIsThereAndShowsSomething) {
    TempEngine env;
    std::string error;
    ASSERT_TRUE(env.engine().loadScene("Main", &error)) << error;
    std::set<std::string> names;
    for (const engine::GameObject* root : env.engine().roots()) collect(*root, names);
    EXPECT_GE(names.size(), 20u) << "HUD, letter, masthead, stand and the twelve photographs";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        engine::RgbaImage picture;
        ASSERT_TRUE(engine::readPng(engine::imageAssetPath(env.engine(), name), picture, error))
            << error;
        // A drawing has several colours (the wanted portraits are drawn in a few flat ones);
        // a blank or flat rectangle has one or two.
        std::set<uint32_t> colours;
        for (size_t i = 0; i + 3 < picture.rgba.size() && colours.size() < 5; i += 4)
            colours.insert(picture.rgba[i] << 24 | picture.rgba[i + 1] << 16 |
                           picture.rgba[i + 2] << 8 | picture.rgba[i + 3]);
        EXPECT_GE(colours.size(), 5u);
    }
}

}  // namespace
}  // namespace test
