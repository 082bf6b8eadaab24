/*
 * Decides whether a person may enter on a given day and lists the reasons against it. judge()
 * builds a short-lived Judge, which turns the day number into a date and a set of active rules,
 * then runs the checks in groups that open on later days. The checks add faults to one shared
 * verdict rather than stopping at the first, and admission means that the list stayed empty.
 * Names, numbers and countries are compared with the passport, so nothing else is checked without
 * one. Dates are read by parseDate(), which rejects days that do not exist in the calendar.
 */
#include "rules/border_rules.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

namespace rules {

namespace {

// Century years are leap years only when divisible by 400: 2000 is one, 1900 is not.
bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, as it indexes the table directly; both callers make sure of that
// first.
int daysInMonth(int month, int year) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

// Reads exactly `count` digits at `pos`; -1 if any is not a digit.
int digits(std::string_view text, size_t pos, size_t count) {
    // The range is not checked here: the caller must have made sure that pos + count lies within
    // the text. Leading zeros are fine, so "03" gives 3.
    int value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// The checks of one day, collecting every fault in the order of the Rule list.
class Judge {
public:
    // Days after 6 are judged as day 6, for the rules and for the date alike: day 9 also uses
    // 17.03.1986. The papers and the wanted list are held by reference, so they must outlive the
    // Judge. The day is declared before the date because members are initialised in declaration
    // order and the date is computed from it.
    Judge(const Papers& papers, const Day& day)
        : papers_(papers),
          day_(std::min(day.day, 6)),
          wanted_(day.wanted),
          today_(dateOfDay(day_)) {}

    // A visitor or a missing passport yields that single fault and skips the rest. Otherwise the
    // groups add up: on day 4 the passport's expiry, the personal checks, the permits and the
    // vaccination are all examined.
    Verdict run() {
        if (papers_.visitor) {
            add(Rule::NotAnApplicant, "letter", "", "a visitor, not an applicant");
        } else if (!papers_.passport) {
            add(Rule::Passport, "passport", "", "missing");
        } else {
            const Passport& p = *papers_.passport;
            expiry(Rule::Passport, "passport", p.expDate);
            if (day_ >= 2) personal(p);
            if (day_ >= 3) permits(p);
            if (day_ >= 4) vaccination(p);
            if (day_ >= 6 && p.country == "Yeleshi")
                add(Rule::YeleshiBan, "passport", "country", "Yeleshi");
        }
        // The checks do not run in rule order, so the faults are sorted by the rule's enum value.
        // The stable sort keeps faults of one rule in the order they were found, such as name
        // before passport number.
        std::stable_sort(verdict_.faults.begin(), verdict_.faults.end(),
                         [](const Fault& a, const Fault& b) { return a.rule < b.rule; });
        verdict_.admit = verdict_.faults.empty();
        return verdict_;
    }

private:
    void add(Rule rule, std::string document, std::string field, std::string detail) {
        verdict_.faults.push_back({rule, std::move(document), std::move(field), std::move(detail)});
    }

    // A date field that must not lie before today.
    void expiry(Rule rule, const char* document, const std::string& text,
                const char* field = "expiry date") {
        // Gives at most one fault: unreadable or expired. A paper that expires today still passes,
        // so on day 3, which is 14.03.1986, a date of 14.03.1986 is accepted and 13.03.1986 is
        // not.
        std::optional<Date> date = parseDate(text);
        if (!date)
            add(rule, document, field, "the date \"" + text + "\" cannot be read");
        else if (date->before(today_))
            add(rule, document, field, "expired " + date->text());
    }

    // A document's field that must equal the passport's.
    void same(Rule rule, const char* document, const char* field, const std::string& value,
              const std::string& passportValue) {
        // The comparison is exact, so a difference in case or spacing is a fault as well.
        if (value != passportValue)
            add(rule, document, field, "\"" + value + "\" instead of \"" + passportValue + "\"");
    }

    // Day 2 on: the Krosnenyev ban (eased on day 5) and the wanted board.
    void personal(const Passport& p) {
        if (p.country == "Krosnenyev") {
            const auto& extra = papers_.additionalEntryPermit;
            if (day_ < 5) {
                // Up to day 4 the country alone is a fault, whether or not an additional permit is
                // carried.
                add(Rule::KrosnenyevBan, "passport", "country", "Krosnenyev");
            } else if (!extra) {
                // A missing permit counts under the ban itself, while a permit that is present but
                // does not match counts under its own rule.
                add(Rule::KrosnenyevBan, "additional entry permit", "", "missing");
            } else {
                same(Rule::AdditionalEntryPermit, "additional entry permit", "name", extra->name,
                     p.name);
                same(Rule::AdditionalEntryPermit, "additional entry permit", "passport number",
                     extra->number, p.number);
                same(Rule::AdditionalEntryPermit, "additional entry permit", "country",
                     extra->country, p.country);
            }
        }
        if (std::find(wanted_.begin(), wanted_.end(), p.name) != wanted_.end())
            add(Rule::Wanted, "passport", "name", "on the wanted board");
    }

    // Day 3 on: the entry permit, or from day 4 the diplomat permit instead; the work permit.
    void permits(const Passport& p) {
        // Holders of a home passport need none of these permits. The vaccination check has no such
        // exception.
        if (p.country == kHomeCountry) return;
        // A valid diplomat permit stands in for the entry permit; one that does not match is a
        // forgery and a refusal of its own, which no entry permit makes good.
        if (day_ >= 4 && papers_.diplomatPermit) {
            const DiplomatPermit& d = *papers_.diplomatPermit;
            same(Rule::DiplomatPermit, "diplomat permit", "name", d.name, p.name);
            same(Rule::DiplomatPermit, "diplomat permit", "passport number", d.number, p.number);
            same(Rule::DiplomatPermit, "diplomat permit", "country", d.country, p.country);
            expiry(Rule::DiplomatPermit, "diplomat permit", d.expDate);
            // Returns whether or not the permit was in order, so with a diplomat permit neither
            // the entry permit nor the work permit is looked at.
            return;
        }
        const auto& entry = papers_.entryPermit;
        if (!entry) {
            add(Rule::EntryPermit, "entry permit", "", "missing");
            return;
        }
        same(Rule::EntryPermit, "entry permit", "name", entry->name, p.name);
        same(Rule::EntryPermit, "entry permit", "passport number", entry->number, p.number);
        expiry(Rule::EntryPermit, "entry permit", entry->expDate);
        // Only an entry permit with the work purpose calls for a work permit. Faults found in the
        // entry permit above do not stop this check.
        if (entry->purpose != kWorkPurpose) return;
        const auto& work = papers_.workPermit;
        if (!work) {
            add(Rule::WorkPermit, "work permit", "", "missing");
            return;
        }
        same(Rule::WorkPermit, "work permit", "name", work->name, p.name);
        expiry(Rule::WorkPermit, "work permit", work->validity, "validity");
    }

    // Day 4 on for Yeleshi and Soshi, day 5 on for everyone.
    void vaccination(const Passport& p) {
        const bool needed = day_ >= 5 || p.country == "Yeleshi" || p.country == "Soshi";
        if (!needed) return;
        const auto& cert = papers_.vaccination;
        if (!cert) {
            add(Rule::Vaccination, "vaccination certificate", "", "missing");
            return;
        }
        same(Rule::Vaccination, "vaccination certificate", "name", cert->name, p.name);
        expiry(Rule::Vaccination, "vaccination certificate", cert->expDate);
    }

    const Papers& papers_;
    const int day_;
    const std::vector<std::string>& wanted_;
    const Date today_;
    Verdict verdict_;
};

}  // namespace

// Compares year, then month, then day, so 31.01.1986 lies before 01.02.1986. Equal dates are not
// before each other.
bool Date::before(const Date& other) const {
    return std::tie(year, month, day) < std::tie(other.year, other.month, other.day);
}

std::string Date::text() const {
    // Room for the ten characters of a dd.mm.yyyy date and the closing zero; a longer result would
    // be cut off by snprintf.
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", day, month, year);
    return buffer;
}

// Accepts only the exact form dd.mm.yyyy. The length test comes first, because the dots and digits
// are then read at fixed positions.
std::optional<Date> parseDate(std::string_view text) {
    if (text.size() != 10 || text[2] != '.' || text[5] != '.') return std::nullopt;
    const int day = digits(text, 0, 2), month = digits(text, 3, 2), year = digits(text, 6, 4);
    // A part with a non-digit comes back as -1 and is caught by these lower bounds. The month is
    // settled here, before daysInMonth() uses it as an index. Year 0000 is let through.
    if (day < 1 || month < 1 || month > 12 || year < 0) return std::nullopt;
    // Rejects days the month lacks: 31.04.1986 and 29.02.1986 fail, 29.02.1988 passes.
    if (day > daysInMonth(month, year)) return std::nullopt;
    return Date{day, month, year};
}

// Day 1 is 12.03.1986, and each further day moves one calendar day on, so day 6 is 17.03.1986 and
// day 21 is 01.04.1986. A day below 1 gives the start date, as the loop does not run.
Date dateOfDay(int day) {
    Date date{12, 3, 1986};
    for (int i = 1; i < day; ++i) {
        if (++date.day > daysInMonth(date.month, date.year)) {
            date.day = 1;
            if (++date.month > 12) {
                date.month = 1;
                ++date.year;
            }
        }
    }
    return date;
}

// These days repeat the thresholds written into Judge and must be changed together with them.
// Where a rule widens later, the first day counts: vaccination gives 4, although it covers
// everyone only from day 5.
int dayAnnounced(Rule rule) {
    switch (rule) {
        case Rule::Passport:
            return 1;
        case Rule::KrosnenyevBan:
        case Rule::Wanted:
            return 2;
        case Rule::EntryPermit:
        case Rule::WorkPermit:
            return 3;
        case Rule::DiplomatPermit:
        case Rule::Vaccination:
            return 4;
        case Rule::AdditionalEntryPermit:
            return 5;
        case Rule::YeleshiBan:
            return 6;
        case Rule::NotAnApplicant:
            return 1;
    }
    // Reached only by a value outside the listed rules.
    return 1;
}

std::string_view ruleName(Rule rule) {
    switch (rule) {
        case Rule::Passport:
            return "valid passport";
        case Rule::KrosnenyevBan:
            return "Krosnenyev ban";
        case Rule::Wanted:
            return "wanted board";
        case Rule::EntryPermit:
            return "entry permit";
        case Rule::WorkPermit:
            return "work permit";
        case Rule::DiplomatPermit:
            return "diplomat permit";
        case Rule::Vaccination:
            return "vaccination certificate";
        case Rule::AdditionalEntryPermit:
            return "additional entry permit";
        case Rule::YeleshiBan:
            return "Yeleshi ban";
        case Rule::NotAnApplicant:
            return "visitor";
    }
    return "";
}

// The Judge lives only for this call and the verdict is returned by value, so the result does not
// depend on the papers or the day afterwards.
Verdict judge(const Papers& papers, const Day& day) { return Judge(papers, day).run(); }

}  // namespace rules
