// The six documents show their data on their labels, following every change the next frame;
// the passport's stamp pair keeps the last stamp.
#include "game/immigrants/documents.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/type_registry.h"
#include "engine/ui.h"
#include "test_support.h"

using namespace engine;
using Json = nlohmann::json;

namespace {

// Checks that each kind of document copies its data fields to its text labels, and how the
// passport's two stamp flags exclude each other. One table pairs data fields with labels; it
// drives both the generated scene and the expectations, so a new kind of document needs only a new
// row. The parameterised test reads the labels after one frame, edits the fields by name through
// the type registry, and reads them again a frame later. The stamp test needs no engine and calls
// the passport directly.
struct DocumentCase {
    const char* type;
    // Each data field and the label that shows it.
    std::vector<std::pair<const char*, const char*>> shownOn;
};

// Label names are not uniform across the kinds: _passportNumber appears on passportText in the
// passport but on passportNumberText in the permits.
const DocumentCase kDocuments[] = {
    {"Passport",
     {{"_name", "nameText"},
      {"_gender", "genderText"},
      {"_expDate", "expDateText"},
      {"_country", "countryText"},
      {"_passportNumber", "passportText"}}},
    {"EntryPermit",
     {{"_name", "nameText"},
      {"_passportNumber", "passportNumberText"},
      {"_purpose", "purposeText"},
      {"_expDate", "expDateText"}}},
    {"WorkPermit",
     {{"_name", "nameText"}, {"_job", "jobText"}, {"_validity", "dateOfValidityText"}}},
    {"DiplomatPermit",
     {{"_name", "nameText"},
      {"_passportNumber", "passportNumberText"},
      {"_country", "countryText"},
      {"_expDate", "expDateText"}}},
    {"AdditionalEntryPermit",
     {{"_name", "nameText"},
      {"_passportNumber", "passportNumberText"},
      {"_country", "countryText"}}},
    {"CertificateVaccination",
     {{"_name", "nameText"}, {"_vaccination", "vaccinationText"}, {"_expDate", "expDateText"}}},
};

// A document whose every data field holds "<field> data", each label on its own child.
std::string documentScene(const DocumentCase& c) {
    Json component = {{"type", c.type}};
    Json children = Json::array();
    // For the pair _name and nameText this sets _name to "_name data", points nameText at
    // "/Document/nameText" and adds a child of that name with a Text. The child's name and the
    // last part of the path must match for the reference to resolve.
    for (const auto& [data, label] : c.shownOn) {
        component[data] = std::string(data) + " data";
        component[label] = std::string("/Document/") + label;
        children.push_back({{"name", label}, {"components", {{{"type", "Text"}}}}});
    }
    Json scene = {
        {"scene", "DocumentTest"},
        {"objects", {{{"name", "Document"}, {"components", {component}}, {"children", children}}}}};
    return scene.dump();
}

// Setting a field by name requires a resolve context. The edited fields are plain strings that
// refer to no object, clip or template, so a context that finds nothing is enough.
class NoReferences : public ResolveContext {
public:
    GameObject* findObject(std::string_view) const override { return nullptr; }
    AudioClip findClip(std::string_view, std::string&) const override { return {}; }
    Template findTemplate(std::string_view) const override { return {}; }
};

class DocumentLabelsTest : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(DocumentLabelsTest, EveryLabelShowsItsDataAndFollowsItTheNextFrame) {
    const DocumentCase& c = GetParam();
    test::TempEngine env;
    Engine& engine = env.engine();
    ASSERT_TRUE(test::loadScene(engine, documentScene(c)));
    GameObject* document = engine.findPath("/Document");
    auto labelText = [&](const char* label) {
        return document->findChild(label)->getComponent<Text>()->text;
    };
    engine.step(1.0f / 60);
    for (const auto& [data, label] : c.shownOn)
        EXPECT_EQ(labelText(label), std::string(data) + " data") << label;

    // Edit each field while the document lies on the desk.
    Behaviour* component = nullptr;
    // The table knows the type only as a string, so the component is found by its registered type
    // name. The assertion after the loop stops the test before a null pointer is used.
    for (const auto& b : document->components())
        if (b->type().name == c.type) component = b.get();
    ASSERT_NE(component, nullptr);
    for (const auto& [data, label] : c.shownOn)
        ASSERT_EQ(component->type().field(data)->set(*component, std::string(data) + " edited",
                                                     NoReferences()),
                  "");
    engine.step(1.0f / 60);
    for (const auto& [data, label] : c.shownOn)
        EXPECT_EQ(labelText(label), std::string(data) + " edited") << label;
}

// The type name becomes the test's suffix, so it must be unique in the table and hold only
// characters that GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(SixKinds, DocumentLabelsTest, ::testing::ValuesIn(kDocuments),
                         [](const auto& info) { return std::string(info.param.type); });

TEST(DocumentLabels, AHiddenDocumentLeavesItsLabelsAlone) {
    test::TempEngine env;
    Engine& engine = env.engine();
    Json scene = Json::parse(documentScene(kDocuments[0]));
    // The document is the scene's only root object, hence index 0. Its _name still holds "_name
    // data", so a label that was updated despite the hidden parent would show up below.
    scene["objects"][0]["active"] = false;
    ASSERT_TRUE(test::loadScene(engine, scene.dump()));
    engine.step(1.0f / 60);
    EXPECT_EQ(engine.findPath("/Document/nameText")->getComponent<Text>()->text, "");
}

TEST(PassportStamps, TheLastStampWins) {
    game::Passport passport;
    EXPECT_FALSE(passport.approved || passport.denied);
    passport.Approved();
    EXPECT_TRUE(passport.approved && !passport.denied);
    passport.Denied();
    EXPECT_TRUE(!passport.approved && passport.denied);
    // Approving again after a denial covers the switch in the other direction: each stamp must
    // also clear the opposite flag.
    passport.Approved();
    EXPECT_TRUE(passport.approved && !passport.denied);
}

}  // namespace
