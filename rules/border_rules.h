// The rules of entry at the Stavroska border, one more each working day, as the desk computer
// announces them. Every rule announced on an earlier day stays in force, unless a later one
// says otherwise:
//
//   day 1  every entrant shows a passport that is not expired
//   day 2  citizens of Krosnenyev may not enter; persons on the wanted board are refused
//   day 3  foreigners need an entry permit with the passport's name and number, not expired;
//          entrants who come to work also need a work permit with the same name, valid today
//   day 4  citizens of Yeleshi and Soshi need a vaccination certificate with the same name, not
//          expired; a diplomat with a valid diplomat permit (same name, number and country)
//          needs no entry permit, and a diplomat permit that does not match is a forgery
//   day 5  every entrant needs a valid vaccination certificate; a Krosnenyev citizen with an
//          additional entry permit (same name, number and country) may enter again
//   day 6  no citizen of Yeleshi may enter
//
// The calendar: day 1 is 12.03.1986, each working day one day later. Dates are written
// DD.MM.YYYY; a document whose date lies before today is expired, one dated today is valid.
//
// The library reads plain document data (what the labels on the desk show) and knows nothing
// of the engine, so the content check and a player that plays the desk by itself share it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rules {

inline constexpr std::string_view kHomeCountry = "Stavroska";
// The countries people come from; a passport of any other country is a data error.
inline constexpr std::string_view kCountries[] = {"Stavroska", "Krosnenyev", "Yeleshi",
                                                  "Soshi",     "Varnia",     "Dorvesk"};
// The entry permit's purpose that calls for a work permit.
inline constexpr std::string_view kWorkPurpose = "Work";

struct Date {
    int day = 0;
    int month = 0;
    int year = 0;

    friend bool operator==(const Date&, const Date&) = default;
    // In calendar order: the year first, then the month, then the day.
    bool before(const Date& other) const;
    std::string text() const;  // "DD.MM.YYYY"
};

// "DD.MM.YYYY" with two, two and four digits and a real calendar day; nothing else.
std::optional<Date> parseDate(std::string_view text);
// The date of working day `day` (1 is 12.03.1986).
Date dateOfDay(int day);

// The documents as their labels show them. An absent document is std::nullopt.
struct Passport {
    std::string name, gender, expDate, country, number;
};
struct EntryPermit {
    std::string name, number, purpose, expDate;
};
struct WorkPermit {
    std::string name, job, validity;
};
struct DiplomatPermit {
    std::string name, number, country, expDate;
};
struct AdditionalEntryPermit {
    std::string name, number, country;
};
struct VaccinationCertificate {
    std::string name, vaccination, expDate;
};

// Everything one person hands over at the window.
struct Papers {
    std::optional<Passport> passport;
    std::optional<EntryPermit> entryPermit;
    std::optional<WorkPermit> workPermit;
    std::optional<DiplomatPermit> diplomatPermit;
    std::optional<AdditionalEntryPermit> additionalEntryPermit;
    std::optional<VaccinationCertificate> vaccination;
    // A visitor who is no applicant (he brings a letter, not a passport): always sent away.
    bool visitor = false;
};

// The rules, each with the day its announcement appears.
enum class Rule {
    Passport,               // day 1: a passport, not expired
    KrosnenyevBan,          // day 2 (eased on day 5 by the additional entry permit)
    Wanted,                 // day 2: on the wanted board
    EntryPermit,            // day 3
    WorkPermit,             // day 3
    DiplomatPermit,         // day 4: a diplomat permit that does not match is a forgery
    Vaccination,            // day 4 for Yeleshi and Soshi, day 5 for everyone
    AdditionalEntryPermit,  // day 5: a Krosnenyev citizen's additional permit must match
    YeleshiBan,             // day 6
    NotAnApplicant,         // a visitor with a letter: handed it back and sent away
};

int dayAnnounced(Rule rule);
std::string_view ruleName(Rule rule);  // "entry permit", "Krosnenyev ban", ...

// Why a person must be refused: the rule, the document it concerns and its field, in the
// words a Reason text uses ("entry permit", "passport number"). `field` is empty when the
// document itself is missing or the rule concerns the person (a ban, the wanted board).
struct Fault {
    Rule rule;
    std::string document;
    std::string field;
    std::string detail;  // what exactly is wrong, for messages: "missing", "expired 10.03.1986"
};

struct Verdict {
    bool admit = true;
    std::vector<Fault> faults;  // every rule broken, in the order of the list above
};

// The day's state of things: the working day (1 to 6) and the names on that day's wanted
// board. From day 7 on the rules of day 6 hold.
struct Day {
    int day = 1;
    std::vector<std::string> wanted;
};

// Judges one person by every rule in force on the day. A date that cannot be read counts as
// expired (the officer cannot accept it), with the detail saying so.
Verdict judge(const Papers& papers, const Day& day);

}  // namespace rules
