// The rules of entry day by day: which papers pass and which fault refuses them, with the
// dates around "today" that decide expiry, and the calendar behind it.
#include "rules/border_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace rules;

// The refused texts each break one thing: 1986 is no leap year (1988 is), April has 30 days, day 0
// and month 13 do not exist, and the rest have the wrong order, a one-digit month, other
// separators, a trailing space or no text at all.
TEST(BorderRulesDates, ReadOnlyRealDaysWrittenDdMmYyyy) {
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"12.03.1986", true},  {"29.02.1988", true},  {"31.12.1986", true},   {"29.02.1986", false},
        {"31.04.1986", false}, {"00.03.1986", false}, {"12.13.1986", false},  {"1986.03.12", false},
        {"12.3.1986", false},  {"12-03-1986", false}, {"12.03.1986 ", false}, {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(parseDate(c.text).has_value(), c.valid) << c.text;
}

TEST(BorderRulesDates, TheCalendarStartsOnTheTwelfthOfMarch1986) {
    // Day n is 12 March plus n - 1 days: day 6 gives the 17th, and day 21 gives 12 + 20 = 32,
    // which less March's 31 days is 1 April.
    EXPECT_EQ(dateOfDay(1).text(), "12.03.1986");
    EXPECT_EQ(dateOfDay(6).text(), "17.03.1986");
    EXPECT_EQ(dateOfDay(21).text(), "01.04.1986");  // across the end of the month
    EXPECT_TRUE(Date({11, 3, 1986}).before(dateOfDay(1)));
    // A date is not before itself. Expiry rests on this: a paper that runs out today is still good
    // today.
    EXPECT_FALSE(dateOfDay(1).before(Date({12, 3, 1986})));
    // The year decides before month and day do, although 31 and 12 are both larger than 1 and 1.
    EXPECT_TRUE(Date({31, 12, 1985}).before(Date({1, 1, 1986})));
}

// The number stays the same for every country, so a case can swap the passport and still match the
// permits. The default expiry lies years past every day judged here.
Passport passport(const char* country, const char* exp = "01.01.1990") {
    return {"Ana Lind", "F", exp, country, "DO-11111"};
}

// Papers that pass every rule of day 6 for a citizen of Dorvesk coming to work.
Papers fullWorker() {
    Papers p;
    // Name and passport number agree across all the papers and the other dates run to the end of
    // June, so a case that changes one field breaks one rule.
    p.passport = passport("Dorvesk");
    p.entryPermit = EntryPermit{"Ana Lind", "DO-11111", "Work", "30.06.1986"};
    p.workPermit = WorkPermit{"Ana Lind", "Nurse", "30.06.1986"};
    p.vaccination = VaccinationCertificate{"Ana Lind", "Typhus", "30.06.1986"};
    return p;
}

// One row of the table: the full worker's papers are changed by the row and judged on its day, and
// the verdict is compared with the fault named here.
struct RuleCase {
    const char* what;
    int day;
    std::function<void(Papers&)> change;
    std::optional<Rule> fault;  // none: let in
    // Left empty where the fault names no single field, as when a whole paper is missing.
    const char* field = "";
};

// Named by what the case is about in test output, rather than by its bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.what; }

// Every row of the table runs as a test of its own, so one failing rule does not hide the others.
class BorderRulesByDay : public ::testing::TestWithParam<RuleCase> {};

TEST_P(BorderRulesByDay, GiveTheVerdictAndTheFault) {
    const RuleCase& c = GetParam();
    Papers papers = fullWorker();
    c.change(papers);
    // The same wanted name is on the board in every case; only the case that renames the passport
    // holder meets it.
    const Verdict v = judge(papers, Day{c.day, {"Karl Wanted"}});
    if (!c.fault) {
        // The first fault's detail goes into the message, with a guard for a refusal that lists no
        // faults.
        EXPECT_TRUE(v.admit) << c.what << ": refused by "
                             << (v.faults.empty() ? "" : v.faults[0].detail);
        return;
    }
    ASSERT_FALSE(v.admit) << c.what;
    // Exactly one fault: a row's change must not set off a second rule. The wanted case therefore
    // runs on day 2, when the entry permit, now in another name, is not yet asked for.
    ASSERT_EQ(v.faults.size(), 1u) << c.what;
    EXPECT_EQ(v.faults[0].rule, *c.fault) << c.what;
    EXPECT_EQ(v.faults[0].field, c.field) << c.what;
}

// To read the dates, count from day 1 = 12.03.1986: day 3 is the 14th and day 4 the 15th.
// "Yesterday" is thus 13.03 in a day 3 row and 14.03 in a day 4 row.
const RuleCase kRuleCases[] = {
    {"the full papers", 6, [](Papers&) {}, std::nullopt},
    {"a passport valid until today", 1, [](Papers& p) { p.passport->expDate = "12.03.1986"; },
     std::nullopt},
    {"a passport expired yesterday", 1, [](Papers& p) { p.passport->expDate = "11.03.1986"; },
     Rule::Passport, "expiry date"},
    {"no passport", 1, [](Papers& p) { p.passport.reset(); }, Rule::Passport},
    {"an unreadable passport date", 1, [](Papers& p) { p.passport->expDate = "1990.01.01"; },
     Rule::Passport, "expiry date"},
    {"Krosnenyev on day 1", 1, [](Papers& p) { p.passport = passport("Krosnenyev"); },
     std::nullopt},
    {"Krosnenyev on day 2", 2, [](Papers& p) { p.passport->country = "Krosnenyev"; },
     Rule::KrosnenyevBan, "country"},
    {"on the wanted board", 2, [](Papers& p) { p.passport->name = "Karl Wanted"; }, Rule::Wanted,
     "name"},
    {"no permits on day 2", 2, [](Papers& p) { p.entryPermit.reset(); }, std::nullopt},
    {"no entry permit on day 3", 3, [](Papers& p) { p.entryPermit.reset(); }, Rule::EntryPermit},
    {"a citizen without permits on day 4", 4,
     [](Papers& p) {
         // Everything but the passport goes, the vaccination too: a citizen of Stavroska passes on
         // day 4 with the passport alone.
         p = Papers{};
         p.passport = passport("Stavroska");
     },
     std::nullopt},
    {"an entry permit's number differs", 3, [](Papers& p) { p.entryPermit->number = "DO-11112"; },
     Rule::EntryPermit, "passport number"},
    {"an entry permit's name differs", 3, [](Papers& p) { p.entryPermit->name = "Ana Lindt"; },
     Rule::EntryPermit, "name"},
    {"an entry permit expired", 3, [](Papers& p) { p.entryPermit->expDate = "13.03.1986"; },
     Rule::EntryPermit, "expiry date"},
    {"a visit needs no work permit", 3,
     [](Papers& p) {
         // The purpose on the entry permit decides whether a work permit is needed; the next row
         // drops the work permit but keeps "Work" and is refused.
         p.entryPermit->purpose = "Visit";
         p.workPermit.reset();
     },
     std::nullopt},
    {"work without a work permit", 3, [](Papers& p) { p.workPermit.reset(); }, Rule::WorkPermit},
    {"a work permit in another name", 3, [](Papers& p) { p.workPermit->name = "Anna Lind"; },
     Rule::WorkPermit, "name"},
    {"a work permit valid until yesterday", 3,
     [](Papers& p) { p.workPermit->validity = "13.03.1986"; }, Rule::WorkPermit, "validity"},
    {"Dorvesk without a vaccination on day 4", 4, [](Papers& p) { p.vaccination.reset(); },
     std::nullopt},
    {"Soshi without a vaccination on day 4", 4,
     [](Papers& p) {
         // On day 4 the certificate is asked of Soshi and Yeleshi but not of Dorvesk, as the row
         // above shows; from day 5 Dorvesk needs it too.
         p.passport->country = "Soshi";
         p.vaccination.reset();
     },
     Rule::Vaccination},
    {"Yeleshi with an expired vaccination on day 4", 4,
     [](Papers& p) {
         p.passport->country = "Yeleshi";
         p.vaccination->expDate = "14.03.1986";
     },
     Rule::Vaccination, "expiry date"},
    {"anyone without a vaccination on day 5", 5, [](Papers& p) { p.vaccination.reset(); },
     Rule::Vaccination},
    {"a diplomat needs no entry permit", 4,
     [](Papers& p) {
         // The diplomat permit stands in for both the entry and the work permit. The vaccination
         // is left in place.
         p.entryPermit.reset();
         p.workPermit.reset();
         p.diplomatPermit = DiplomatPermit{"Ana Lind", "DO-11111", "Dorvesk", "31.12.1986"};
     },
     std::nullopt},
    {"a diplomat permit of another country", 4,
     [](Papers& p) {
         // The entry and work permits are still valid here, yet the papers are refused: a diplomat
         // permit that is shown must itself match the passport.
         p.diplomatPermit = DiplomatPermit{"Ana Lind", "DO-11111", "Varnia", "31.12.1986"};
     },
     Rule::DiplomatPermit, "country"},
    {"a diplomat permit on day 3 counts for nothing", 3,
     [](Papers& p) {
         // The same permit that lets the holder in on day 4. On day 3 it is passed over, so the
         // fault is the missing entry permit and not the diplomat permit.
         p.entryPermit.reset();
         p.diplomatPermit = DiplomatPermit{"Ana Lind", "DO-11111", "Dorvesk", "31.12.1986"};
     },
     Rule::EntryPermit},
    {"Krosnenyev without the additional permit on day 5", 5,
     [](Papers& p) { p.passport->country = "Krosnenyev"; }, Rule::KrosnenyevBan},
    {"Krosnenyev with the additional permit on day 5", 5,
     [](Papers& p) {
         // The entry permit carries no country, so changing the passport's leaves it valid; the
         // additional permit is what lifts the ban.
         p.passport->country = "Krosnenyev";
         p.additionalEntryPermit = AdditionalEntryPermit{"Ana Lind", "DO-11111", "Krosnenyev"};
     },
     std::nullopt},
    {"an additional permit with another number", 6,
     [](Papers& p) {
         // With the permit present the ban itself is not reported, even though its number is
         // wrong: the single fault names the permit.
         p.passport->country = "Krosnenyev";
         p.additionalEntryPermit = AdditionalEntryPermit{"Ana Lind", "DO-11112", "Krosnenyev"};
     },
     Rule::AdditionalEntryPermit, "passport number"},
    {"Yeleshi on day 5", 5, [](Papers& p) { p.passport->country = "Yeleshi"; }, std::nullopt},
    {"Yeleshi on day 6", 6, [](Papers& p) { p.passport->country = "Yeleshi"; }, Rule::YeleshiBan,
     "country"},
    {"a visitor with a letter", 1,
     [](Papers& p) {
         // No papers at all, yet the only fault is that this is no applicant: for a visitor the
         // missing passport is not listed.
         p = Papers{};
         p.visitor = true;
     },
     Rule::NotAnApplicant},
};

// Test names may hold only letters, digits and underscores, so the row's index is used instead of
// its text. A row added in the middle shifts the names of all those after it.
INSTANTIATE_TEST_SUITE_P(Rules, BorderRulesByDay, ::testing::ValuesIn(kRuleCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(BorderRules, ListEveryFaultInTheOrderOfTheRules) {
    Papers p = fullWorker();
    p.passport->expDate = "01.01.1980";
    p.passport->country = "Yeleshi";
    // The work permit stays and adds no fault, although the entry permit that stated the purpose
    // is gone.
    p.entryPermit.reset();
    const Verdict v = judge(p, Day{6, {}});
    // The list follows the order of the rules and not the order of the changes above: the country
    // was changed before the entry permit was dropped, but its ban comes last.
    ASSERT_EQ(v.faults.size(), 3u);
    EXPECT_EQ(v.faults[0].rule, Rule::Passport);
    EXPECT_EQ(v.faults[1].rule, Rule::EntryPermit);
    EXPECT_EQ(v.faults[2].rule, Rule::YeleshiBan);
    // This agrees with the table, where Yeleshi is let in on day 5 and refused on day 6.
    EXPECT_EQ(dayAnnounced(Rule::YeleshiBan), 6);
}

TEST(BorderRules, AfterTheSixthDayTheSixthDaysRulesHold) {
    // Day 7 is 18.03.1986, well inside every date on these papers, so the country is the only
    // reason left to refuse them.
    Papers p = fullWorker();
    p.passport->country = "Yeleshi";
    EXPECT_FALSE(judge(p, Day{7, {}}).admit);
}

}  // namespace
