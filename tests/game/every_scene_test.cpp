// Every scene of the game loads and runs a few seconds: a broken reference, a missing area or
// a field renamed in code shows up here, whichever developer's area it is in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/engine.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSceneDir = fs::path(STAVROSKA_SOURCE_DIR) / "scenes";

// Scenes are the files that name themselves with "scene"; area files (scenes/main/...) are
// parts of a scene and are loaded through it.
std::vector<std::string> sceneNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(kSceneDir)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        auto json = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
        if (!json.is_object() || !json.contains("scene")) continue;
        fs::path relative = fs::relative(entry.path(), kSceneDir);
        names.push_back(relative.replace_extension().generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class EveryScene : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryScene, LoadsAndRunsFiveSeconds) {
    test::TempEngine env;
    std::string error;
    ASSERT_TRUE(env.engine().loadScene(GetParam(), &error)) << error;
    test::run(env.engine(), 5.0f);
}

INSTANTIATE_TEST_SUITE_P(Scenes, EveryScene, ::testing::ValuesIn(sceneNames()),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (char& c : n)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

TEST(EverySceneList, HoldsTheGameScene) {
    auto names = sceneNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "Main"), names.end());
}

}  // namespace
