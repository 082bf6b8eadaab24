// The comparison of two held documents' selected fields: which pairs and kinds are compared,
// the outcome texts, the result bar's timing and sounds, and how touches and put-downs clear
// a selection.
#include "game/desk/comparison.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/recording_audio.h"
#include "engine/type_registry.h"
#include "engine/ui.h"
#include "game/desk/object_checher_bar.h"
#include "game/desk/selected.h"
#include "game/desk/selected_additional_entry_permit.h"
#include "game/desk/selected_diplomat_entry_permit.h"
#include "game/desk/selected_permit_button.h"
#include "game/desk/selected_vaccination_permit.h"
#include "game/desk/selected_work_permit.h"
#include "test_support.h"

namespace {

using Json = nlohmann::json;
using game::Comparison;

// The engine moves only when a test steps it, so waits are counted in these frames: 90 of them
// make 1.5 s, well past the 0.8 s an outcome waits.
constexpr float kFrame = 1.0f / 60;

// A document of the fixture: its object name, its selector's type, and its field buttons with
// the label each one selects and that label's kind.
struct Field {
    std::string button, label, kind;
};
// The selector is a registered type name, written as it stands into the scene text. The strings in
// each field must match names on that type exactly, including their uneven capitals.
struct Document {
    std::string name, selector;
    std::vector<Field> fields;
};

// The table drives both the scene and the tests. Each button is looked up as a method of the
// selector and each label is a property of it, so "EXPDATEBTN" on one document and "ExpDateBTN" on
// another are not interchangeable. Only the kind is a name of this file's own, which lets
// "expDateText" and "expdateText" count as the same sort of field.
const std::vector<Document>& documents() {
    // Built once and kept for the whole run, so the references that doc() hands out stay valid.
    static const std::vector<Document> kDocuments = {
        {"Passport",
         "Selected",
         {{"NAMEBTN", "nameText", "name"},
          {"GENDERBTN", "genderText", "gender"},
          {"EXPDATEBTN", "expDateText", "expDate"},
          {"COUNTRYBTN", "countryText", "country"},
          {"PASAPORTBTN", "passportNumberText", "passportNumber"}}},
        {"EntryPermit",
         "SelectedPermitButton",
         {{"NAMEBTN", "nameText", "name"},
          {"EXPDATEBTN", "expDateText", "expDate"},
          {"PURPOSEBTN", "purposeText", "purpose"},
          {"PASAPORTBTN", "passportNumberText", "passportNumber"}}},
        {"Additional",
         "SelectedAdditionalEntryPermit",
         {{"NAMEBTN", "nameText", "name"},
          {"CountryBTN", "countryText", "country"},
          {"PASAPORTBTN", "passportNumberText", "passportNumber"}}},
        {"Diplomat",
         "SelectedDiplomatEntryPermit",
         {{"NAMEBTN", "nameText", "name"},
          {"ExpDateBTN", "expdateText", "expDate"},
          {"CountryBTN", "countryText", "country"},
          {"PASAPORTBTN", "passportNumberText", "passportNumber"}}},
        {"Vaccination",
         "SelectedVaccinationPermit",
         {{"NAMEBTN", "nameText", "name"}, {"EXPDATEBTN", "expDateText", "expDate"}}},
        {"WorkPermit",
         "SelectedWorkPermit",
         {{"NAMEBTN", "nameText", "name"},
          {"JobBTN", "jobText", "job"},
          {"DateOfValidityBTN", "validityText", "validity"}}},
    };
    return kDocuments;
}

const Document& doc(const std::string& name) {
    for (const Document& d : documents())
        if (d.name == name) return d;
    // An unknown name ends the test with an exception instead of quietly comparing nothing.
    // "Passport2" is such a name, as it shares the table entry of "Passport".
    throw std::out_of_range(name);
}

using Array = std::vector<Json>;

// The anchors are fractions of the parent: every rectangle spans 10% to 90% of the width, and the
// caller picks the vertical band.
Json uiRect(float top, float bottom) {
    return {{"type", "UIRect"}, {"anchorMin", Array{0.1, top}}, {"anchorMax", Array{0.9, bottom}}};
}

// A machine of two looping states switched by the flag `flag`.
Json twoStates(const std::string& off, const std::string& on, const std::string& flag) {
    // Naming Array keeps this a JSON array. With bare braces the JSON library decides from the
    // contents, and turns a list of pairs that each start with a string into an object.
    Json states = Array{{{"name", off}, {"length", 1}, {"loop", true}},
                        {{"name", on}, {"length", 1}, {"loop", true}}};
    // Both directions are needed: without the second transition the machine would stay in its on
    // state after the flag is cleared.
    Json transitions = Array{{{"from", off}, {"to", on}, {"bool", flag}, {"equals", true}},
                             {{"from", on}, {"to", off}, {"bool", flag}, {"equals", false}}};
    return {{"default", off}, {"states", states}, {"transitions", transitions}};
}

// The marker: its animator follows the flag "green" so the test can read it back.
Json markerObject() {
    // Starts inactive because no field is selected yet, so an active marker in a test means that a
    // touch selected something.
    return {{"name", "Marker"},
            {"active", false},
            {"components",
             Array{{{"type", "UIRect"}},
                   {{"type", "Animator"}, {"machine", twoStates("Plain", "Green", "green")}}}}};
}

// A document object: a world canvas holding the selector, one label per field and the marker.
Json documentObject(const std::string& objectName, const Document& d) {
    // The helpers selector(), write() and marker() build this same path from the object name, so a
    // change here must be made there too.
    const std::string canvas = "/" + objectName + "/Canvas";
    Json selector = {
        {"type", d.selector}, {"comparasion", "/Desk"}, {"selectedTransform", canvas + "/Marker"}};
    Array children;
    float row = 0;
    for (const Field& f : d.fields) {
        // One string serves twice: as the selector's property and as the name of the child object
        // that property points to. write() later finds the label by it.
        selector[f.label] = canvas + "/" + f.label;
        // Rows are 0.1 high and start 0.15 apart, so they never overlap. In the passport the name
        // takes 0 to 0.1 and the country, the fourth field, 0.45 to 0.55, which lets a test tell
        // from the marker's position which field it covers.
        children.push_back({{"name", f.label},
                            {"components", Array{uiRect(row, row + 0.1f), {{"type", "Text"}}}}});
        row += 0.15f;
    }
    children.push_back(markerObject());
    Json canvasComponent = {{"type", "Canvas"}, {"space", "World"}, {"pixelSize", Array{300, 400}}};
    Json canvasObject = {{"name", "Canvas"},
                         {"components", Array{canvasComponent, selector}},
                         {"children", children}};
    return {{"name", objectName}, {"children", Array{canvasObject}}};
}

std::string sceneText() {
    // The clip names are what the recording audio stores, and the tests count plays by exactly
    // these strings.
    Json cues = {{"type", "AudioManager"},
                 {"mySource", "/AudioManager"},
                 {"objCheckerButton", "cues/objCheckerButton"},
                 {"dataComporision", "cues/dataComporision"},
                 {"dataMatched", "cues/dataMatched"},
                 {"dataMissed", "cues/dataMissed"},
                 {"dataIrrelevant", "cues/dataIrrelevant"}};
    Json comparison = {{"type", "Comparison"},
                       {"comparingResultText", "/Bar/Label"},
                       {"comparingResultAnim", "/Bar"}};
    // The result bar opens with "open" and snaps shut on "reset".
    Json bar = twoStates("Closed", "Open", "open");
    // Starting from "any", the trigger shuts the bar whatever state it is in and whatever the flag
    // "open" says. The state can therefore differ from the flag for a while.
    bar["transitions"].push_back({{"from", "any"}, {"to", "Closed"}, {"trigger", "reset"}});
    Json label = {{"name", "Label"}, {"components", Array{{{"type", "Text"}}}}};
    Array objects = {
        {{"name", "AudioManager"}, {"components", Array{{{"type", "AudioSource"}}, cues}}},
        {{"name", "Desk"}, {"components", Array{comparison}}},
        {{"name", "Bar"},
         {"components", Array{{{"type", "Canvas"}},
                              {{"type", "Animator"}, {"machine", bar}},
                              {{"type", "ObjectChecherBar"}, {"comparision", "/Desk"}}}},
         {"children", Array{label}}},
    };
    for (const Document& d : documents()) objects.push_back(documentObject(d.name, d));
    // A second passport with the same selector type, needed to hold two documents of one kind at
    // once.
    objects.push_back(documentObject("Passport2", doc("Passport")));
    return Json{{"scene", "ComparisonTest"}, {"objects", objects}}.dump();
}

class ComparisonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running, so no test goes on to use a null
        // comparison.
        ASSERT_TRUE(test::loadScene(engine, sceneText()));
        comparison = engine.findPath("/Desk")->getComponent<Comparison>();
        engine.step(kFrame);
    }

    // The path must exist, since the result is dereferenced unchecked. Objects that may be
    // inactive are looked up this way too, such as the marker and the label.
    engine::GameObject& object(const std::string& path) { return *engine.findPath(path); }
    engine::Behaviour& selector(const std::string& objectName) {
        engine::GameObject& canvas = object("/" + objectName + "/Canvas");
        // Each document has a selector class of its own, so it is found by the common start of the
        // type names. The Canvas component on the same object is passed over.
        for (const auto& c : canvas.components())
            if (c->type().name.starts_with("Selected")) return *c;
        throw std::logic_error("no selector on " + objectName);
    }
    // The documents the desk put into the hands; "" for an empty hand.
    void hold(const std::string& hand1, const std::string& hand2) {
        // Only the hand is set; selections already made are left alone. A test may therefore touch
        // a field first and hold the document afterwards.
        comparison->handObj1 = hand1.empty() ? nullptr : engine.findPath("/" + hand1);
        comparison->handObj2 = hand2.empty() ? nullptr : engine.findPath("/" + hand2);
    }
    // Presses a field button of a document, as its UI button does.
    void touch(const std::string& objectName, const std::string& button) {
        engine::Behaviour& s = selector(objectName);
        const engine::MethodInfo* method = s.type().method(button);
        // Returns from the helper before the missing method could be called, and names the
        // document and button that do not fit together.
        ASSERT_NE(method, nullptr) << objectName << " has no " << button;
        method->call(s, nullptr, nullptr);
    }
    void write(const std::string& objectName, const std::string& label, const std::string& text) {
        object("/" + objectName + "/Canvas/" + label).getComponent<engine::Text>()->text = text;
    }
    void writeAll(const std::string& objectName, const std::string& text) {
        // The second passport has no table entry of its own, so its labels are taken from
        // "Passport".
        for (const Field& f : doc(objectName == "Passport2" ? "Passport" : objectName).fields)
            write(objectName, f.label, text);
    }
    engine::GameObject& marker(const std::string& objectName) {
        return object("/" + objectName + "/Canvas/Marker");
    }
    bool green(const std::string& objectName) {
        return marker(objectName).getComponent<engine::Animator>()->getBool("green");
    }
    engine::Text& label() { return *object("/Bar/Label").getComponent<engine::Text>(); }
    // Reads the animator's flag, not the state it has reached. A test that cares about what stands
    // on screen must ask for the current state name instead.
    bool barOpen() { return object("/Bar").getComponent<engine::Animator>()->getBool("open"); }
    int plays(const std::string& clip) { return engine.recordedAudio().count(clip); }
    // Times at which a clip started, in scaled seconds.
    std::vector<float> playTimes(const std::string& clip) {
        std::vector<float> times;
        for (const auto& p : engine.recordedAudio().plays())
            if (p.clip == clip) times.push_back(p.time);
        return times;
    }
    // Clears both documents' selections and the result, as putting them down would.
    void reset(const std::string& a, const std::string& b) {
        // The selectors clear first and the hands are forgotten after, in the order the desk uses.
        // The step at the end lets the comparison see the empty hands. Callers have to call hold()
        // again before the next touch counts, because the hands are now empty.
        for (const std::string& name : {a, b}) {
            const engine::MethodInfo* drop = selector(name).type().method("DropObj");
            drop->call(selector(name), nullptr, nullptr);
        }
        comparison->DropItemHand1();
        comparison->DropItemHand2();
        engine.step(kFrame);
    }

    // Must stay above the engine reference: members are initialised in order of declaration, and
    // the reference is taken from this object.
    test::TempEngine env;
    engine::Engine& engine = env.engine();
    Comparison* comparison = nullptr;
};

// Every field of one document against every field of the other, all texts equal: exactly the
// kinds this table lists are compared (a match), everything else is irrelevant.
TEST_F(ComparisonTest, EachPairComparesOnlyItsSharedKinds) {
    // The set lists kinds, not labels, because the same kind can have differently spelled labels
    // on two documents.
    struct Pair {
        std::string a, b;
        std::set<std::string> compared;
    };
    const Pair pairs[] = {
        {"Passport", "EntryPermit", {"name", "expDate", "passportNumber"}},
        {"Passport", "Additional", {"name", "country", "passportNumber"}},
        {"EntryPermit", "Additional", {"name", "passportNumber"}},
        {"Diplomat", "Passport", {"name", "expDate", "country", "passportNumber"}},
        {"Vaccination", "Passport", {"name", "expDate"}},
        {"WorkPermit", "Passport", {"name"}},
    };
    for (const Pair& pair : pairs) {
        // With all texts equal, a compared pair can only match. The label then tells compared from
        // not compared, with no third outcome to confuse them.
        writeAll(pair.a, "12.03.1986");
        writeAll(pair.b, "12.03.1986");
        // Which hand holds which document does not matter.
        for (bool swapped : {false, true}) {
            for (const Field& fa : doc(pair.a).fields) {
                for (const Field& fb : doc(pair.b).fields) {
                    hold(swapped ? pair.b : pair.a, swapped ? pair.a : pair.b);
                    touch(pair.a, fa.button);
                    touch(pair.b, fb.button);
                    engine.step(kFrame);
                    // Sharing a kind is not enough; the pair must list it as well. For Passport
                    // and EntryPermit, 3 of the 20 field combinations match in each hand order,
                    // and a name against a passport number is irrelevant although the texts are
                    // equal.
                    const bool same = fa.kind == fb.kind && pair.compared.count(fa.kind);
                    EXPECT_EQ(label().text, same ? Comparison::kMatched : Comparison::kIrrelevant)
                        << pair.a << "." << fa.label << " against " << pair.b << "." << fb.label;
                    reset(pair.a, pair.b);
                }
            }
        }
    }
}

TEST_F(ComparisonTest, TextsMustBeExactlyEqual) {
    // The failing names differ from the passport's only by letter case, a trailing space or one
    // more letter, so folding case, trimming or comparing a prefix would each break a row.
    struct Case {
        std::string passportName, workPermitName, result;
    } cases[] = {
        {"Ivan Petrov", "Ivan Petrov", std::string(Comparison::kMatched)},
        {"Ivan Petrov", "ivan petrov", std::string(Comparison::kMissed)},
        {"Ivan Petrov", "Ivan Petrov ", std::string(Comparison::kMissed)},
        {"Ivan Petrov", "Ivan Petrova", std::string(Comparison::kMissed)},
    };
    hold("Passport", "WorkPermit");
    for (const Case& c : cases) {
        write("Passport", "nameText", c.passportName);
        write("WorkPermit", "nameText", c.workPermitName);
        touch("Passport", "NAMEBTN");
        touch("WorkPermit", "NAMEBTN");
        // One frame is enough to check the text: it is written when the fields are compared, while
        // the label itself stays hidden until the delay is over.
        engine.step(kFrame);
        EXPECT_EQ(label().text, c.result) << '"' << c.workPermitName << '"';
        reset("Passport", "WorkPermit");
        hold("Passport", "WorkPermit");
    }
}

// A selection reads the label at the moment of the touch, not later.
TEST_F(ComparisonTest, TheTextIsTakenWhenTheFieldIsTouched) {
    hold("Passport", "EntryPermit");
    write("Passport", "nameText", "Anna Vel");
    write("EntryPermit", "nameText", "Anna Vel");
    touch("Passport", "NAMEBTN");
    // Changed after the touch on purpose. If the label were read at comparison time, "Someone
    // Else" against "Anna Vel" would give a miss.
    write("Passport", "nameText", "Someone Else");
    touch("EntryPermit", "NAMEBTN");
    engine.step(kFrame);
    EXPECT_EQ(label().text, Comparison::kMatched);
    EXPECT_EQ(comparison->passportSelectedType, "name");
    EXPECT_EQ(comparison->passportSelectedString, "Anna Vel");
}

TEST_F(ComparisonTest, PairsOutsideTheListGiveNoResultAndKeepTheLabel) {
    struct Case {
        std::string hand1, hand2;
    } cases[] = {
        {"Diplomat", "EntryPermit"}, {"Passport", "Passport2"}, {"WorkPermit", "Additional"}};
    for (const Case& c : cases) {
        writeAll(c.hand1, "same");
        writeAll(c.hand2, "same");
        hold(c.hand1, c.hand2);
        touch(c.hand1, "NAMEBTN");
        touch(c.hand2, "NAMEBTN");
        // Set after the touches and just before the step, so that any outcome written by the
        // comparison would replace it.
        label().text = "earlier";
        engine.step(kFrame);
        EXPECT_EQ(label().text, "earlier") << c.hand1 << " and " << c.hand2;
        // Both markers still turn green: two selections are recognised even when the pair has no
        // result to show.
        EXPECT_TRUE(green(c.hand1));
        EXPECT_TRUE(green(c.hand2));
        reset(c.hand1, c.hand2);
    }
    // Longer than the 0.8 s delay, so a sound that was merely late would still be counted.
    engine.step(1);
    EXPECT_EQ(plays("cues/dataComporision"), 0);
}

TEST_F(ComparisonTest, TheOutcomeShowsOnceAfterTheDelayWithItsSound) {
    struct Case {
        std::string other, result, sound;
    } cases[] = {{"Ivan", std::string(Comparison::kMatched), "cues/dataMatched"},
                 {"Olga", std::string(Comparison::kMissed), "cues/dataMissed"}};
    hold("Passport", "EntryPermit");
    for (const Case& c : cases) {
        // Forgets the plays of the previous case, so the counts below belong to this outcome
        // alone.
        engine.recordedAudio().clear();
        write("Passport", "nameText", "Ivan");
        write("EntryPermit", "nameText", c.other);
        touch("Passport", "NAMEBTN");
        touch("EntryPermit", "NAMEBTN");
        engine.step(kFrame);
        // The delay is measured from the frame that compared the fields, not from the touches.
        const float shown = engine.time().time;
        EXPECT_EQ(label().text, c.result);
        EXPECT_FALSE(label().gameObject().activeSelf());
        engine.step(kFrame);
        EXPECT_FALSE(barOpen()) << "the bar opens with its text, not before";

        // Together with the frame before, about 0.77 s have passed, just short of the 0.8 s. The
        // next 0.1 s carries it to about 0.87 s, so the outcome must appear between the two
        // checks.
        test::run(engine, 0.75f);
        EXPECT_FALSE(label().gameObject().activeSelf());
        EXPECT_FALSE(barOpen());
        EXPECT_EQ(plays(c.sound), 0);
        test::run(engine, 0.1f);
        EXPECT_TRUE(label().gameObject().activeSelf());
        EXPECT_TRUE(barOpen());

        test::run(engine, 5);  // nothing changes: no second outcome
        ASSERT_EQ(playTimes(c.sound).size(), 1u) << c.sound;
        // The tolerance is three frames, as the sound can only start on a frame boundary.
        EXPECT_NEAR(playTimes(c.sound)[0] - shown, Comparison::kResultDelaySeconds, 0.05f);
        EXPECT_EQ(plays("cues/dataComporision"), 1);
        EXPECT_EQ(plays("cues/dataMatched") + plays("cues/dataMissed"), 1);
        reset("Passport", "EntryPermit");
        hold("Passport", "EntryPermit");
    }

    // The irrelevant outcome has a sound of its own.
    engine.recordedAudio().clear();
    // The hands were filled again at the end of the loop. A gender against a name is never
    // comparable, whatever the texts say.
    touch("Passport", "GENDERBTN");
    touch("EntryPermit", "NAMEBTN");
    test::run(engine, 1);
    EXPECT_EQ(label().text, Comparison::kIrrelevant);
    EXPECT_EQ(plays("cues/dataIrrelevant"), 1);
}

TEST_F(ComparisonTest, TouchingTheSelectedFieldAgainClearsItAndTheResult) {
    writeAll("Passport", "A");
    writeAll("EntryPermit", "A");
    hold("Passport", "EntryPermit");
    touch("Passport", "NAMEBTN");
    touch("EntryPermit", "NAMEBTN");
    test::run(engine, 1);
    ASSERT_TRUE(label().gameObject().activeSelf());
    ASSERT_TRUE(green("Passport"));

    // Checked before any step: the touch itself hides the marker and empties the result. Only the
    // other document's green mark waits for the next frame, and its own selection stays.
    touch("EntryPermit", "NAMEBTN");
    EXPECT_FALSE(marker("EntryPermit").activeSelf());
    EXPECT_FALSE(label().gameObject().activeSelf());
    EXPECT_EQ(label().text, "");
    engine.step(kFrame);
    EXPECT_FALSE(green("Passport"));
    EXPECT_TRUE(marker("Passport").activeSelf());
    EXPECT_EQ(comparison->enterPermitSelectedType, "");
    EXPECT_EQ(comparison->enterPermitSelectedString, "");
    // Two touches that selected and one that cleared: each plays the button sound.
    EXPECT_EQ(plays("cues/objCheckerButton"), 3);
}

// One field per document: touching another field moves the marker over it.
TEST_F(ComparisonTest, TouchingAnotherFieldMovesTheMarker) {
    touch("Passport", "NAMEBTN");
    const engine::Rect onName = engine::uiRectOf(marker("Passport"));
    touch("Passport", "COUNTRYBTN");
    const engine::Rect onCountry = engine::uiRectOf(marker("Passport"));
    EXPECT_TRUE(marker("Passport").activeSelf());
    // Vertical positions grow downwards here, so the country, being a lower row, has the larger
    // value.
    EXPECT_GT(onCountry.y, onName.y);
    const engine::Rect country = engine::uiRectOf(object("/Passport/Canvas/countryText"));
    EXPECT_TRUE(onCountry.contains(country.center()));
    // The touches above worked with empty hands. One held document is enough for the comparison to
    // take over its selected kind, and it is the last touched field that counts.
    hold("Passport", "");
    engine.step(kFrame);
    EXPECT_EQ(comparison->passportSelectedType, "country");
}

TEST_F(ComparisonTest, PuttingADocumentDownForgetsItsSelection) {
    writeAll("Passport", "A");
    writeAll("Vaccination", "A");
    hold("Passport", "Vaccination");
    touch("Passport", "NAMEBTN");
    touch("Vaccination", "NAMEBTN");
    engine.step(kFrame);
    // Establishes that hand 2's selection was registered, so the null checks below show it being
    // cleared rather than never set.
    ASSERT_EQ(comparison->selected2, &marker("Vaccination"));

    // The desk puts hand 2's document down: its selector clears, then the hand is forgotten.
    selector("Vaccination")
        .type()
        .method("DropObj")
        ->call(selector("Vaccination"), nullptr, nullptr);
    comparison->DropItemHand2();
    // These checks come before the next step because dropping clears hand 2 at once. Hand 1 must
    // keep its selection.
    EXPECT_FALSE(marker("Vaccination").activeSelf());
    EXPECT_FALSE(comparison->handObj2);
    EXPECT_FALSE(comparison->selected2);
    EXPECT_FALSE(comparison->vaccanationEntryPermitSelected);
    EXPECT_TRUE(comparison->passportSelected);
    engine.step(kFrame);
    EXPECT_EQ(label().text, "");
    EXPECT_FALSE(label().gameObject().activeSelf());
}

TEST_F(ComparisonTest, ClosingTheBarHidesItASecondLater) {
    writeAll("Passport", "A");
    writeAll("Additional", "A");
    hold("Passport", "Additional");
    touch("Passport", "COUNTRYBTN");
    touch("Additional", "CountryBTN");
    test::run(engine, 1);
    ASSERT_TRUE(barOpen());
    engine.findPath("/Bar")->getComponent<game::ObjectChecherBar>()->CloseBar();
    // The bar is still open 0.9 s after closing was asked for and shut at 1.1 s, which brackets
    // the one second.
    test::run(engine, 0.9f);
    EXPECT_TRUE(barOpen());
    test::run(engine, 0.2f);
    EXPECT_FALSE(barOpen());
    EXPECT_FALSE(label().gameObject().activeSelf());
    test::run(engine, 2);  // the outcome is unchanged, so it does not come back
    EXPECT_FALSE(label().gameObject().activeSelf());
    EXPECT_EQ(plays("cues/dataMatched"), 1);
}

// Whatever the player touches, the bar never stands open without its text: not while an
// outcome waits its 0.8 s, and not after a touch or a put-down shut it.
TEST_F(ComparisonTest, TheBarIsNeverOpenWithoutItsText) {
    writeAll("Passport", "A");
    writeAll("EntryPermit", "A");
    hold("Passport", "EntryPermit");
    // The state is read here instead of the flag, because the reset trigger can shut the bar
    // independently of the flag.
    const engine::Animator& bar = *object("/Bar").getComponent<engine::Animator>();
    int framesOpen = 0;
    auto watch = [&](const char* after) {
        // Each watch lasts 1.5 s, long enough to cover the wait of 0.8 s and the time the bar then
        // stands open.
        for (int frame = 0; frame < 90; ++frame) {
            engine.step(kFrame);
            if (bar.currentStateName() != "Open") continue;
            ++framesOpen;
            ASSERT_TRUE(label().gameObject().activeSelf() && !label().text.empty())
                << "the bar stands open empty " << frame << " frames after " << after;
        }
    };
    touch("Passport", "NAMEBTN");
    touch("EntryPermit", "NAMEBTN");
    watch("an outcome");
    touch("EntryPermit", "NAMEBTN");
    watch("the field touched again");
    touch("EntryPermit", "NAMEBTN");
    watch("the field selected again");
    // The name is still selected on the passport, so this gives an irrelevant outcome although
    // both texts are "A". The old result has to go before the new one has waited its time.
    touch("EntryPermit", "EXPDATEBTN");
    watch("another field: a new outcome");
    reset("Passport", "EntryPermit");
    watch("the documents put down");
    // Keeps the test from passing with a bar that never opens, since closed frames are skipped.
    // Each of the three outcomes should leave it open for roughly 42 of its 90 frames, so a single
    // outcome would not reach 60.
    EXPECT_GT(framesOpen, 60) << "the outcomes were shown";
}

}  // namespace
