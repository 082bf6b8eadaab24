// The content check of the game's cast: reads every immigrant of the seven day lists and the
// wanted board out of a loaded scene, and checks them against the rules of entry (rules/) and
// against each other. Every error names the immigrant's object path and the field, so whoever
// edits the cast table sees at once what is wrong.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/color.h"
#include "engine/engine.h"
#include "rules/border_rules.h"

namespace castcheck {

inline constexpr int kLanguages = 8;  // eng, chi, rus, spa, ger, por, fre, tur

// The colours of the figure's parts, as its mesh renderers show them; absent parts are empty.
struct Look {
    std::optional<engine::Color> coat, skin, hair, hat;
    bool headscarf = false;  // the hat covers the hair
};

struct Person {
    std::string path;  // "/Cast3/Mikhail"
    int day = 0;       // the day list it is in, 1 to 7
    bool access = false;
    rules::Papers papers;
    std::vector<std::string> paperKinds;  // Obj.objName of everything handed over, in order
    bool spyMan = false, farmer = false, fatMan = false, visitor = false;
    std::string questName;
    bool giftHidden = true;  // the farmer's prize and the fat man's money wait hidden
    std::array<std::vector<std::string>, kLanguages> lines;  // each language's lines
    std::array<std::string, kLanguages> reasons;
    std::vector<std::string> sceneLines;  // Dialog._text1..8 up to the first empty one
    std::string sceneReason;              // Reason.reason
    Look look;
};

struct WantedPicture {
    int day = 0;    // 2 to 7
    int index = 0;  // 1 to 18, as the board's image field
    std::string path;
    std::string name;   // the caption under the picture
    std::string image;  // the image asset, "wanted/day2_1"
};

struct Cast {
    std::vector<Person> people;
    std::vector<WantedPicture> board;
    std::array<size_t, 7> listSizes{};
};

// Reads the cast of the loaded scene: /ImmigrantManager's seven lists and the scene's
// WantedPanel. Problems of the scene itself (a list entry that is no immigrant) are errors.
Cast readCast(const engine::Engine& engine, std::vector<std::string>& errors);

struct Options {
    // Where "wanted/day2_1" is found as a PNG (the game's assets/images).
    std::string imageDir;
    // The first character of a text the font cannot draw; empty when no font is at hand.
    std::function<std::optional<char32_t>(std::string_view)> firstMissing;
};

// Every problem found, each naming the immigrant (or picture) and the field.
std::vector<std::string> checkCast(const Cast& cast, const Options& options);

// The wanted names of a day as the board shows them.
std::vector<std::string> wantedNames(const Cast& cast, int day);

}  // namespace castcheck
