/*
 * Turns a policy kind into the autoplayer's decisions. A single constant table ties each kind to
 * its name and the ending it plays for, and the lookups by name and by kind both read it. A Policy
 * adds a generator seeded once and shared by its desk, night and dice decisions, so the order of
 * those calls shapes a random game. Rule-based verdicts go through judgeByRules, which turns label
 * texts into the rules library's papers and returns its answer.
 */
#include "autoplay/policy.h"

#include <array>

// The border's rules are a library of their own, shared with the content check, so the rules
// live in one place.
#include "rules/border_rules.h"

namespace autoplay {

namespace {

struct PolicyEntry {
    PolicyKind kind;
    std::string_view name;
    Ending expected;
};
// Row order matters twice: policyNames() lists the names in it, and entry() falls back to the last
// row.
constexpr std::array<PolicyEntry, 5> kPolicies = {{
    {PolicyKind::Careful, "careful", Ending::Normal},
    {PolicyKind::Spy, "spy", Ending::Spy},
    {PolicyKind::Neglect, "neglect", Ending::Family},
    {PolicyKind::Spendthrift, "spendthrift", Ending::Money},
    {PolicyKind::Random, "random", Ending::None},
}};

const PolicyEntry& entry(PolicyKind kind) {
    for (const PolicyEntry& e : kPolicies)
        if (e.kind == kind) return e;
    // Reached only by a kind without a row, which would then pass for "random" with no expected
    // ending.
    return kPolicies.back();
}

}  // namespace

// The match is exact and case-sensitive: "spy" is found, "Spy" gives nullopt.
std::optional<PolicyKind> policyFromName(std::string_view name) {
    for (const PolicyEntry& e : kPolicies)
        if (e.name == name) return e.kind;
    return std::nullopt;
}

std::string_view policyName(PolicyKind kind) { return entry(kind).name; }

std::string policyNames() {
    std::string names;
    for (const PolicyEntry& e : kPolicies) {
        if (!names.empty()) names += '|';
        names += e.name;
    }
    return names;
}

std::string_view endingName(Ending ending) {
    switch (ending) {
        case Ending::Normal:
            return "normal";
        case Ending::Spy:
            return "spy";
        case Ending::Family:
            return "family";
        case Ending::Money:
            return "money";
        case Ending::None:
            break;
    }
    return "none";
}

// If a field name occurs twice, the first one wins.
std::string DocumentReading::label(std::string_view field) const {
    for (const auto& [name, text] : labels)
        if (name == field) return text;
    return {};
}

Policy::Policy(PolicyKind kind, uint32_t seed, bool skipMedicine)
    : kind_(kind), skipMedicine_(skipMedicine), random_(seed) {}

Ending Policy::expectedEnding() const { return entry(kind_).expected; }

int Policy::roll(int n) {
    // For n of 1 or less the answer is 0 and no number is drawn, which also keeps the
    // distribution's range valid; roll(4) gives 0 to 3.
    return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(random_);
}

bool Policy::chance(double p) { return std::bernoulli_distribution(p)(random_); }

bool Policy::admit(const CaseReading& reading) {
    if (kind_ == PolicyKind::Random) return chance(0.5);
    // Only spies skip the rules here; everyone else is judged as the careful player would.
    if (kind_ == PolicyKind::Spy && reading.spy) return true;
    const bool right = judgeByRules(reading);
    // The spendthrift gets every case wrong: each fourth mistake is fined.
    return kind_ == PolicyKind::Spendthrift ? !right : right;
}

NightChoice Policy::night(int money, int sickMembers) {
    switch (kind_) {
        case PolicyKind::Neglect:
            return {false, false, false};
        case PolicyKind::Random:
            // Braces evaluate left to right, so food, heat and medicine take their draws in a
            // fixed order.
            return {chance(0.5), chance(0.5), chance(0.5)};
        default:
            break;
    }
    // Food and heat keep their default of true, even with no money.
    NightChoice choice;
    // Medicine is bought from the house's cabinet before going to bed; this only tells whether
    // it is wanted.
    choice.medicine = !skipMedicine_ && sickMembers > 0 && money > 0;
    return choice;
}

bool judgeByRules(const CaseReading& reading) {
    // Kinds not matched below are ignored, and a second document of one kind replaces the first.
    // The initialisers are positional, so label order must follow the rules structs.
    rules::Papers papers;
    for (const DocumentReading& d : reading.papers) {
        if (d.kind == "Passport")
            papers.passport =
                rules::Passport{d.label("nameText"), d.label("genderText"), d.label("expDateText"),
                                d.label("countryText"), d.label("passportText")};
        else if (d.kind == "EntryPermit")
            papers.entryPermit =
                rules::EntryPermit{d.label("nameText"), d.label("passportNumberText"),
                                   d.label("purposeText"), d.label("expDateText")};
        else if (d.kind == "WorkPermit")
            papers.workPermit = rules::WorkPermit{d.label("nameText"), d.label("jobText"),
                                                  d.label("dateOfValidityText")};
        else if (d.kind == "DiplomatPermit")
            papers.diplomatPermit =
                rules::DiplomatPermit{d.label("nameText"), d.label("passportNumberText"),
                                      d.label("countryText"), d.label("expDateText")};
        else if (d.kind == "AdditionalEntryPermit")
            papers.additionalEntryPermit = rules::AdditionalEntryPermit{
                d.label("nameText"), d.label("passportNumberText"), d.label("countryText")};
        else if (d.kind == "CertificateVaccination")
            papers.vaccination = rules::VaccinationCertificate{
                d.label("nameText"), d.label("vaccinationText"), d.label("expDateText")};
    }
    // Set after the loop because the passport may lie anywhere among the papers.
    papers.visitor = !papers.passport;
    return rules::judge(papers, rules::Day{reading.day, reading.wanted}).admit;
}

}  // namespace autoplay
