// The cast of the Main scene against the rules of entry: every immigrant's expected verdict
// is derived again from its papers, the day's rules and the day's wanted board, and must be
// its `access`; its texts are complete in eight languages, its reason names the fault, its
// papers agree with each other except for the designed fault, and the wanted pictures show
// the wanted people. The second group proves the check catches a broken copy of one person.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "cast_check.h"
#include "test_support.h"

#if STAVROSKA_HAS_FRONTEND
#include "engine/frontend/font.h"
#endif

namespace {

using castcheck::Cast;
using castcheck::Person;

// Returns a reference into the given cast, so a change through it changes that cast. ADD_FAILURE
// marks the test as failed but does not leave the function, so something must still be returned;
// the static Person gives a reference that stays valid after the call.
Person& find(Cast& cast, const std::string& path) {
    for (Person& p : cast.people)
        if (p.path == path) return p;
    ADD_FAILURE() << "no immigrant " << path;
    static Person none;
    return none;
}

// Loads the Main scene once for a whole suite and shares the cast through static members. Tests
// must treat *cast_ as read-only and change a copy, or the tests after them would see the change.
class MainCast : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        env_ = new test::TempEngine();
        std::string error;
        // The scene has to be loaded before readCast, which looks its objects up by path and type.
        ASSERT_TRUE(env_->engine().loadScene("Main", &error)) << error;
        cast_ = new Cast(castcheck::readCast(env_->engine(), readErrors_));
        // board() puts "/", the image name and ".png" after this, so "wanted/day2_1" is read from
        // assets/images/wanted/day2_1.png in the source tree.
        options_.imageDir = std::string(STAVROSKA_SOURCE_DIR) + "/assets/images";
#if STAVROSKA_HAS_FRONTEND
        // A static font needs no capture in the lambda below and lives on after this function, as
        // options_ keeps calling it. Without the front end firstMissing stays empty and the font
        // test is left out.
        static engine::FontFace font(engine::findFontFile());
        options_.firstMissing = [](std::string_view text) { return font.firstMissing(text); };
#endif
    }
    static void TearDownTestSuite() {
        delete cast_;
        delete env_;
    }

    // Puts one error on each line for the failure message of an assertion.
    static std::string joined(const std::vector<std::string>& errors) {
        std::string all;
        for (const std::string& e : errors) all += e + "\n";
        return all;
    }

    static inline test::TempEngine* env_ = nullptr;
    static inline Cast* cast_ = nullptr;
    static inline std::vector<std::string> readErrors_;
    static inline castcheck::Options options_;
};

TEST_F(MainCast, EveryImmigrantPassesTheContentCheck) {
    // EXPECT and not ASSERT, so that the content errors are still listed when reading the scene
    // also found problems.
    EXPECT_TRUE(readErrors_.empty()) << joined(readErrors_);
    // 36 is six days with the least allowed number of 6 immigrants each.
    ASSERT_GE(cast_->people.size(), 36u);
    const std::vector<std::string> errors = castcheck::checkCast(*cast_, options_);
    EXPECT_TRUE(errors.empty()) << joined(errors);
}

TEST_F(MainCast, RoughlyAThirdOfEachDayIsRefused) {
    // The seventh list stays empty, so it has no share to measure.
    for (int day = 1; day <= 6; ++day) {
        int applicants = 0, refused = 0;
        for (const Person& p : cast_->people) {
            // Visitors bring a letter and do not apply for entry, so they would distort the share.
            if (p.day != day || p.visitor) continue;
            ++applicants;
            refused += !p.access;
        }
        // Together with the next check this asks for a quarter to a half, in whole numbers and
        // without division. With 8 applicants 2 to 4 may be refused; with 7 it is 2 or 3, as 2 * 4
        // >= 7 and 3 * 2 <= 7.
        EXPECT_GE(refused * 4, applicants)
            << "day " << day << ": " << refused << " of " << applicants;
        EXPECT_LE(refused * 2, applicants)
            << "day " << day << ": " << refused << " of " << applicants;
    }
}

// One immigrant of the real cast, broken in one way; the check must name him and the field.
struct Breakage {
    const char* what;
    // Selects the person to break and must also occur in the error that is expected.
    const char* path;
    // Receives the whole copied cast besides the person, for cases that change the board or borrow
    // from someone else.
    std::function<void(Cast&, Person&)> breakIt;
    const char* expected;  // part of the error
};

// Named by what the case is about in test output, rather than by its bytes.
void PrintTo(const Breakage& c, std::ostream* os) { *os << c.what; }

// Derives from MainCast for its cast and options. GoogleTest treats it as a suite of its own, so
// the scene is loaded again for it.
class BrokenCopy : public MainCast, public ::testing::WithParamInterface<Breakage> {};

TEST_P(BrokenCopy, IsReportedWithTheImmigrantAndTheField) {
    // Cast holds its people and pictures by value, so this copy can be broken without touching the
    // shared one.
    Cast copy = *cast_;
    const Breakage& b = GetParam();
    b.breakIt(copy, find(copy, b.path));
    const std::vector<std::string> errors = castcheck::checkCast(copy, options_);
    // Path and expected text must stand in the same error. A breakage may set off further errors,
    // and these do not matter as long as one names both.
    const bool named = std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
        return e.find(b.path) != std::string::npos && e.find(b.expected) != std::string::npos;
    });
    EXPECT_TRUE(named) << b.what << ": no error names " << b.path << " and \"" << b.expected
                       << "\"; got:\n"
                       << joined(errors);
}

// The expected texts are pieces of the messages put together in cast_check.cpp, so rewording a
// message there means changing the case here. Some also quote values from the scene, which have to
// follow when the cast is edited.
const Breakage kBreakages[] = {
    {"a refused person marked to let in", "/Cast1/Sorin", [](Cast&, Person& p) { p.access = true; },
     "Immigrant.access is true, but the passport"},
    {"an entry permit's number off by one digit, let in", "/Cast3/Giorgi",
     [](Cast&, Person& p) { p.papers.entryPermit->number = "SO-35513"; },
     "entry permit's passport number"},
    {"a permit's name that no rule of the day checks", "/Cast1/Arkady",
     [](Cast&, Person& p) { p.papers.entryPermit->name = "Arkadi Volkov"; },
     "entry permit name \"Arkadi Volkov\" differs"},
    {"a passport number that another person has", "/Cast2/Pavel",
     [](Cast& c, Person& p) {
         // The number is taken from Irina in the same copy, but the expected text spells it out,
         // so a new number for her in the scene needs a change there too.
         p.papers.passport->number = find(c, "/Cast1/Irina").papers.passport->number;
     },
     "passport number ST-41275 is also"},
    {"a language with a line fewer", "/Cast4/Ivo", [](Cast&, Person& p) { p.lines[2].pop_back(); },
     "DialogAndReasonTranslator.rusTxt"},
    {"a reason that names another fault", "/Cast3/Lucia",
     [](Cast&, Person& p) { p.reasons[0] = "The passport has expired."; },
     "engReason \"The passport has expired.\" does not name the work permit's name"},
    {"a date written the other way round", "/Cast5/Vera",
     [](Cast&, Person& p) { p.papers.vaccination->expDate = "1986.03.16"; },
     "vaccination certificate expiry date \"1986.03.16\" is not a date"},
    {"a country of another world", "/Cast2/Ilinca",
     [](Cast&, Person& p) { p.papers.passport->country = "Kolechia"; },
     "no country of the game's world"},
    {"a placeholder left in a reason", "/Cast6/Ksenia",
     [](Cast&, Person& p) { p.reasons[5] = "(scene) ok"; }, "porReason holds a placeholder"},
    {"a line that opens no colour tag", "/Cast2/Tamar",
     [](Cast&, Person& p) { p.lines[4][1] = "Kalt heute."; },
     "ger2Txt \"Kalt heute.\" does not open"},
    {"a wanted person's name missing from the board", "/Cast2/ViktorS",
     [](Cast& c, Person&) {
         // Changes the board and leaves the person alone. The caption no longer equals the
         // passport name, so the derived verdict lets him in while access is still false.
         for (auto& w : c.board)
             if (w.name == "Viktor Sarnov") w.name = "Viktor Sarnow";
     },
     "Immigrant.access is false, but the papers pass"},
    {"a wanted person in another coat than on his picture", "/Cast4/Boris",
     [](Cast&, Person& p) {
         // A green far outside the tolerance of the colour comparison. The error is filed under
         // the picture's path and names Boris in its text, which is enough for the test's search.
         p.look.coat = engine::Color{0.1f, 0.9f, 0.1f, 1};
     },
     "does not show /Cast4/Boris's coat"},
    {"an approved woman whose reason says his", "/Cast1/Irina",
     [](Cast&, Person& p) { p.reasons[0] = "His papers were in order."; },
     "does not speak of the passport's gender F"},
    {"a spy without his coded note", "/Cast4/Sven",
     [](Cast&, Person& p) { p.paperKinds.pop_back(); }, "a spy hands over a coded note"},
    {"a visitor who also shows a passport", "/Cast3/Doctor",
     [](Cast&, Person& p) {
         // Name, gender, expiry date, country and number, in that order. The list of papers handed
         // over is not changed, so it is the passport itself that sets off the expected error.
         p.papers.passport = rules::Passport{"A", "M", "01.01.1990", "Stavroska", "ST-1"};
     },
     "a visitor's letter has stamp fields"},
};

// GoogleTest allows just letters, digits and underscores in these names, so the cases are numbered
// from case0 and PrintTo supplies the readable description.
INSTANTIATE_TEST_SUITE_P(Cast, BrokenCopy, ::testing::ValuesIn(kBreakages),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

#if STAVROSKA_HAS_FRONTEND
TEST_F(MainCast, ACharacterTheFontLacksIsReported) {
    Cast copy = *cast_;
    // Index 1 is Chinese and index 0 its first line, hence chi1Txt in the expected error. The four
    // bytes are one character in UTF-8, U+1F600. It is added at the end, and the first missing
    // character is the one reported, so the font must have all the characters before it.
    find(copy, "/Cast5/Zeynep").lines[1][0] += "\xF0\x9F\x98\x80";  // an emoji
    const auto errors = castcheck::checkCast(copy, options_);
    EXPECT_NE(
        joined(errors).find("/Cast5/Zeynep: DialogAndReasonTranslator.chi1Txt has a character "
                            "the font lacks (U+1F600)"),
        std::string::npos)
        << joined(errors);
}
#endif

}  // namespace
