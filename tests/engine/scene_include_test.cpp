// Scenes assembled from area files: the same objects as if written inline, and every way an
// include can go wrong refused with the including and the included file named.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/engine.h"
#include "engine/object.h"
#include "test_support.h"

using namespace engine;

namespace {

// Writes small sets of JSON files into a temporary scene folder, loads the top one by name and
// checks the assembled scene or the refusal. The component carries an object reference and a
// template, the two kinds of link that can cross from one file to another. Each test gets its own
// folders and engine from the fixture, and must write its files before loading. Failing sets are
// table rows run through one body, which loads a good scene first to see that it survives.
class Linker : public Behaviour {
public:
    ObjectRef target;
    Template spawn;
    static void describe(TypeBuilder<Linker>& t) {
        t.field("target", &Linker::target);
        t.field("spawn", &Linker::spawn);
    }
};
ENGINE_COMPONENT(Linker);

// An engine whose scene folder is a fresh temporary folder the test writes files into.
class SceneIncludeTest : public ::testing::Test {
protected:
    // Declared ahead of the engine pointer, so the engine is destroyed first and its folders
    // outlast it.
    test::TempDir data, scenes;
    std::unique_ptr<Engine> engine;

    // Runs before each test body; until then the engine pointer is null.
    void SetUp() override {
        EngineConfig config;
        config.dataDir = data.path();
        config.sceneDir = scenes.path();
        engine = std::make_unique<Engine>(config);
    }

    // Names may hold subfolders: "town/house.json" needs town to exist first. For a plain name the
    // parent is the scene folder itself, and creating a folder that exists is not an error.
    void write(const std::string& name, const std::string& json) {
        std::filesystem::create_directories((scenes.path() / name).parent_path());
        // The stream is a temporary, so the file is closed and complete when write() returns.
        std::ofstream(scenes.path() / name) << json;
    }
    // Builds the full path, the form in which error messages name a file.
    std::string file(const std::string& name) const { return (scenes.path() / name).string(); }
};

TEST_F(SceneIncludeTest, AreasJoinTheSceneAsIfWrittenInline) {
    write("Town.json", R"({"scene": "Town", "include": ["town/house.json", "town/street.json"],
                           "objects": [{"name": "Sun"}]})");
    // The house refers to an object and a template of the street, and the street includes a
    // nested area of its own.
    write("town/house.json", R"({"objects": [{"name": "House", "children": [
        {"name": "Door", "components": [{"type": "Linker", "target": "/Street/Stop",
                                         "spawn": "Bus"}]}]}]})");
    write("town/street.json", R"({"include": ["town/stop_sign.json"],
        "objects": [{"name": "Street", "children": [{"name": "Stop"}]}],
        "templates": [{"name": "Bus"}]})");
    write("town/stop_sign.json", R"({"objects": [{"name": "Sign"}]})");

    std::string error;
    ASSERT_TRUE(engine->loadScene("Town", &error)) << error;
    EXPECT_EQ(engine->sceneName(), "Town");
    for (const char* path : {"/Sun", "/House/Door", "/Street/Stop", "/Sign"})
        EXPECT_NE(engine->findPath(path), nullptr) << path;
    auto* linker = engine->findPath("/House/Door")->getComponent<Linker>();
    ASSERT_NE(linker, nullptr);
    // The house is listed before the street, so this link holds only if references are resolved
    // once all areas have been joined.
    EXPECT_EQ(linker->target.get(), engine->findPath("/Street/Stop"));
    // The template reference tests true once it is bound; "Bus" is defined only in the street's
    // file.
    EXPECT_TRUE(static_cast<bool>(linker->spawn));
}

TEST_F(SceneIncludeTest, AnAreasOwnErrorNamesTheAreaFile) {
    // "/Nope" exists in no file, so the reference fails against the whole assembled scene, yet the
    // message must still point at the area that wrote it.
    write("Town.json", R"({"include": ["town/house.json"], "objects": []})");
    write(
        "town/house.json",
        R"({"objects": [{"name": "House", "components": [{"type": "Linker", "target": "/Nope"}]}]})");
    std::string error;
    EXPECT_FALSE(engine->loadScene("Town", &error));
    EXPECT_NE(error.find(file("town/house.json") + ": /House: Linker"), std::string::npos) << error;
}

// One row of the table: the files to write and the pieces that must all appear in the message, in
// any order.
struct BadInclude {
    const char* what;
    std::vector<std::pair<const char*, const char*>> files;  // the scene is Top.json
    std::vector<const char*> expected;                       // pieces of the message
};

class SceneIncludeErrors : public SceneIncludeTest,
                           public ::testing::WithParamInterface<BadInclude> {};

TEST_P(SceneIncludeErrors, AreRefusedNamingBothFilesAndKeepTheCurrentScene) {
    write("Old.json", R"({"objects": [{"name": "Old"}]})");
    ASSERT_TRUE(engine->loadScene("Old"));
    // Written only after Old has loaded, so the failing load of Top is the second one this engine
    // performs.
    for (const auto& [name, json] : GetParam().files) write(name, json);

    std::string error;
    EXPECT_FALSE(engine->loadScene("Top", &error));
    for (const char* piece : GetParam().expected) {
        std::string expected = piece;
        // A piece that is just a file name is widened to its full path. "a.json:2:" does not end
        // in ".json", so it is searched for as it stands, line number included.
        if (expected.ends_with(".json")) expected = file(piece);
        EXPECT_NE(error.find(expected), std::string::npos)
            << "wanted " << expected << " in " << error;
    }
    EXPECT_NE(engine->findPath("/Old"), nullptr);
    EXPECT_EQ(engine->objectCount(), 1u);
}

// In the cycle row Top includes a, a includes b, and b includes a again, so b and a are the pair
// named. The "included twice" row has no cycle: a and b both include c, and the second include is
// refused even though c is empty. The duplicate rows expect both the file that repeats a name and
// the one that defined it first.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SceneIncludeErrors,
    ::testing::Values(
        BadInclude{"missing file",
                   {{"Top.json", R"({"include": ["areas/none.json"]})"}},
                   {"Top.json", "areas/none.json", "cannot read"}},
        BadInclude{"cycle",
                   {{"Top.json", R"({"include": ["a.json"]})"},
                    {"a.json", R"({"include": ["b.json"], "objects": []})"},
                    {"b.json", R"({"include": ["a.json"], "objects": []})"}},
                   {"b.json", "a.json", "cycle"}},
        BadInclude{"same root in two areas",
                   {{"Top.json", R"({"include": ["a.json", "b.json"]})"},
                    {"a.json", R"({"objects": [{"name": "Desk"}]})"},
                    {"b.json", R"({"objects": [{"name": "Desk"}]})"}},
                   {"b.json", "a.json", "object /Desk is already defined"}},
        BadInclude{"same template in two areas",
                   {{"Top.json", R"({"include": ["a.json"], "templates": [{"name": "T"}]})"},
                    {"a.json", R"({"objects": [], "templates": [{"name": "T"}]})"}},
                   {"a.json", "Top.json", "template T is already defined"}},
        BadInclude{"included twice",
                   {{"Top.json", R"({"include": ["a.json", "b.json"]})"},
                    {"a.json", R"({"include": ["c.json"], "objects": []})"},
                    {"b.json", R"({"include": ["c.json"], "objects": []})"},
                    {"c.json", R"({"objects": []})"}},
                   {"b.json", "c.json", "already included by"}},
        BadInclude{"syntax error in an area",
                   {{"Top.json", R"({"include": ["a.json"]})"},
                    {"a.json", "{\"objects\": [\n  {\"name\": }]}"}},
                   {"a.json:2:", "included by", "Top.json"}},
        BadInclude{"leaving the scene folder",
                   {{"Top.json", R"({"include": ["../secret.json"]})"}},
                   {"Top.json", "without \"..\""}},
        BadInclude{"not a list", {{"Top.json", R"({"include": "a.json"})"}}, {"Top.json", "list"}},
        BadInclude{"unknown key in an area",
                   {{"Top.json", R"({"include": ["a.json"]})"},
                    {"a.json", R"({"scene": "A", "objects": []})"}},
                   {"a.json", "unknown key \"scene\""}},
        BadInclude{"claiming the assembled record",
                   {{"Top.json", R"({"objects": [], "areas": {}})"}},
                   {"Top.json", "unknown key \"areas\""}}),
    [](const auto& info) {
        // The row's description becomes the test name, with each character other than a letter or
        // digit turned into an underscore; it must stay unique within the table.
        std::string n = info.param.what;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST_F(SceneIncludeTest, TheAsynchronousLoadAssemblesToo) {
    write("Top.json", R"({"include": ["a.json"], "objects": []})");
    write("a.json", R"({"objects": [{"name": "FromArea"}]})");
    auto load = engine->loadSceneAsync("Top");
    // Stepping drives the load to its end, with at most 5 steps so that a stuck load fails below.
    for (int i = 0; i < 5 && !load->isDone; ++i) engine->step(1.0f / 60);
    ASSERT_TRUE(load->isDone);
    // An empty error marks success, since isDone is also set when a load is refused.
    EXPECT_TRUE(load->error.empty()) << load->error;
    EXPECT_NE(engine->findPath("/FromArea"), nullptr);
}

}  // namespace
