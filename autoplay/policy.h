// How the autoplayer decides: one policy per kind of player, each aiming at one ending.
//
//   careful      reads the papers, the announcements and the wanted board and judges by the
//                border's rules; pays food and heat every night and medicine when someone is
//                sick and money allows (normal ending, no mistakes)
//   spy          careful, but lets every spy through (spy ending)
//   neglect      careful at the desk, pays nothing at night (family ending)
//   spendthrift  loses money on wagering and mistakes until the rent cannot be paid (money
//                ending)
//   random       random legal actions, seeded; reaches whatever it reaches and exists to find
//                faults (no ending expected: it passes when nothing crashed, hung or broke the
//                store)
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace autoplay {

enum class PolicyKind { Careful, Spy, Neglect, Spendthrift, Random };
enum class Ending { None, Normal, Spy, Family, Money };

std::optional<PolicyKind> policyFromName(std::string_view name);
std::string_view policyName(PolicyKind kind);
std::string_view endingName(Ending ending);
// The names, "careful|spy|neglect|spendthrift|random", for help texts and errors.
std::string policyNames();

// One document on the desk as its labels show it: the document's component type name and
// each label field (`nameText`, `expDateText`, ...) with the text it shows.
struct DocumentReading {
    std::string kind;  // "Passport", "EntryPermit", ...
    std::vector<std::pair<std::string, std::string>> labels;

    // The label's text, or "" when the document has no such label.
    std::string label(std::string_view field) const;
};

// What the officer sees of one case at the window.
struct CaseReading {
    int day = 1;                          // the day section the desk computer announces
    std::vector<DocumentReading> papers;  // as laid out on the desk
    std::vector<std::string> wanted;      // the names on today's wanted board
    bool spy = false;                     // the person is one of the spies
};

// The night's choices on the sleep panel.
struct NightChoice {
    bool food = true, heat = true, medicine = false;
};

class Policy {
public:
    Policy(PolicyKind kind, uint32_t seed, bool skipMedicine);

    PolicyKind kind() const { return kind_; }
    // The ending this policy plays for; Ending::None for random.
    Ending expectedEnding() const;

    // Approve (true) or deny the case.
    bool admit(const CaseReading& reading);
    // What to pay tonight, with `money` in hand and `sickMembers` ill.
    NightChoice night(int money, int sickMembers);

    // The random policy's die: a whole number in [0, n).
    int roll(int n);
    bool chance(double p);

private:
    PolicyKind kind_;
    bool skipMedicine_;
    std::mt19937 random_;
};

// Judges a case by the border's rules of entry (rules/): true to let the person in.
bool judgeByRules(const CaseReading& reading);

}  // namespace autoplay
