/*
 * Turns a loaded scene into plain Cast records and then looks for mistakes in those records.
 * readCast walks the day lists and the wanted board, and readPerson and readDocument copy
 * component fields into Person values. checkCast hands the result to a Checker, which judges the
 * papers afresh with rules::judge, compares the verdict, texts, roles and pictures with what the
 * records say, and gathers one string per problem. The checking half does not touch the engine, so
 * a caller may alter a copy of the Cast and check it again; besides the records it needs just the
 * PNG files and the font test in Options.
 */
#include "cast_check.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "engine/model.h"
#include "engine/png.h"
#include "engine/render.h"
#include "engine/rich_text.h"
#include "engine/type_registry.h"
#include "engine/ui.h"
#include "game/immigrants/dialog.h"
#include "game/immigrants/dialog_and_reason_translator.h"
#include "game/immigrants/documents.h"
#include "game/immigrants/immigrant.h"
#include "game/immigrants/immigrant_manager.h"
#include "game/immigrants/markers.h"
#include "game/immigrants/obj.h"
#include "game/immigrants/papers.h"
#include "game/immigrants/reason.h"
#include "game/immigrants/wanted_panel.h"

namespace castcheck {

namespace {

using engine::GameObject;
using Json = nlohmann::json;

// The position is the language index used for Person::lines and Person::reasons, and the text is
// the start of the component's field names, such as "eng1Txt" or "chiReason". English has to stay
// at index 0, because texts() measures the other languages and the scene's own texts against
// lines[0] and reasons[0].
constexpr const char* kLanguagePrefixes[kLanguages] = {"eng", "chi", "rus", "spa",
                                                       "ger", "por", "fre", "tur"};

// A component's field read through its declaration, as the scene file names it.
template <class T>
std::string stringField(const T& component, const std::string& field) {
    // An unknown field and a value that is not a string both come back as an empty string. A
    // misspelt field name therefore looks like an unfilled text and surfaces later as a short line
    // count or an "is empty" error.
    const engine::FieldInfo* info = engine::TypeRegistry::instance().of<T>().field(field);
    if (!info) return {};
    Json value = info->get(component);
    return value.is_string() ? value.get<std::string>() : std::string();
}

// A material's colour on the person's body model, when the model draws it: hair and hats are
// optional parts, so their colour counts only when a part whose name starts with `part` is
// shown.
std::optional<engine::Color> modelColour(const GameObject& person, const char* material,
                                         const char* part = nullptr) {
    // An empty result means "nothing to compare": picture() skips that sample and distinctLooks()
    // writes "-" for it.
    const auto* m = person.getComponent<engine::ModelRenderer>();
    if (!m) return std::nullopt;
    // rfind with position 0 can match only at the start, so this is a prefix test: "HatScarf"
    // counts as a "Hat" part. Without it, a colour listed for a hat that is not drawn would be
    // taken for the person's look.
    if (part && std::none_of(m->parts.begin(), m->parts.end(),
                             [&](const std::string& p) { return p.rfind(part, 0) == 0; }))
        return std::nullopt;
    for (const auto& [name, color] : m->colors.entries)
        if (name == material) return color;
    return std::nullopt;
}

// Adds one handed-over object to the person. The component tests are independent, so an object
// with several document components fills several papers. A second document of the same kind
// replaces the first in papers, while paperKinds keeps an entry for both.
void readDocument(const GameObject& doc, Person& p) {
    // The kind is noted whether or not the object has one of the document components below;
    // roles() relies on this to see a visitor's letter and a spy's note.
    if (const auto* obj = doc.getComponent<game::Obj>()) p.paperKinds.push_back(obj->objName);
    rules::Papers& papers = p.papers;
    if (const auto* d = doc.getComponent<game::Passport>())
        papers.passport =
            rules::Passport{d->_name, d->_gender, d->_expDate, d->_country, d->_passportNumber};
    // These braces fill the members by position, and the order differs between documents: the
    // passport takes its number last, the permits that have one take it second. Swapped strings
    // would still compile and would show up as false disagreements in documents().
    if (const auto* d = doc.getComponent<game::EntryPermit>())
        papers.entryPermit =
            rules::EntryPermit{d->_name, d->_passportNumber, d->_purpose, d->_expDate};
    if (const auto* d = doc.getComponent<game::WorkPermit>())
        papers.workPermit = rules::WorkPermit{d->_name, d->_job, d->_validity};
    if (const auto* d = doc.getComponent<game::DiplomatPermit>())
        papers.diplomatPermit =
            rules::DiplomatPermit{d->_name, d->_passportNumber, d->_country, d->_expDate};
    if (const auto* d = doc.getComponent<game::AdditionalEntryPermit>())
        papers.additionalEntryPermit =
            rules::AdditionalEntryPermit{d->_name, d->_passportNumber, d->_country};
    if (const auto* d = doc.getComponent<game::CertificateVaccination>())
        papers.vaccination = rules::VaccinationCertificate{d->_name, d->_vaccination, d->_expDate};
}

// Flattens one immigrant into a Person. Optional components leave the defaults in place when
// absent, so someone without Papers simply ends up with no documents, and the checks decide
// whether that is allowed.
Person readPerson(const game::Immigrant& immigrant, int day) {
    const GameObject& o = immigrant.gameObject();
    Person p;
    p.path = o.path();
    p.day = day;
    p.access = immigrant.access;
    // References that resolve to no object are passed over; the rest are read in the order they
    // are handed over, which paperKinds preserves.
    if (const auto* papers = o.getComponent<game::Papers>())
        for (const engine::ObjectRef& doc : papers->spawnedPapers)
            if (const GameObject* d = doc.get()) readDocument(*d, p);
    // Two different components with similar names: SpyMan marks the spy who hands over a coded
    // note, Spy marks a visitor who brings a letter. The visitor flag is copied into papers as
    // well, because rules::judge is given the papers and the day but not the Person.
    p.spyMan = o.getComponent<game::SpyMan>() != nullptr;
    p.visitor = o.getComponent<game::Spy>() != nullptr;
    p.papers.visitor = p.visitor;
    if (const auto* q = o.getComponent<game::Quest>()) p.questName = q->questName;
    if (const auto* farmer = o.getComponent<game::AccessPrizesFarmer>()) {
        p.farmer = true;
        // An unset prize reference makes this false just as a visible prize does, so roles()
        // reports both. People with neither gift component keep the default of true.
        p.giftHidden = farmer->prizes.get() && !farmer->prizes->activeSelf();
    }
    if (const auto* fat = o.getComponent<game::FatMan>()) {
        p.fatMan = true;
        p.giftHidden = fat->money.get() && !fat->money->activeSelf();
    }
    if (const auto* t = o.getComponent<game::DialogAndReasonTranslator>()) {
        for (int l = 0; l < kLanguages; ++l) {
            const std::string prefix = kLanguagePrefixes[l];
            // Reading stops at the first empty text, so a gap cuts the list short: with eng1Txt,
            // eng2Txt and eng4Txt filled, English has 2 lines. A gap in one language alone then
            // appears in texts() as a count that differs from English.
            for (int k = 1; k <= 8; ++k) {
                std::string line = stringField(*t, prefix + std::to_string(k) + "Txt");
                if (line.empty()) break;
                p.lines[l].push_back(line);
            }
            p.reasons[l] = stringField(*t, prefix + "Reason");
        }
    }
    if (const auto* d = o.getComponent<game::Dialog>()) {
        // Uses the same numbering and the same stop at the first empty text as the translated
        // lines, so that texts() can compare the two lists whole.
        for (int k = 1; k <= 8; ++k) {
            std::string line = stringField(*d, "_text" + std::to_string(k));
            if (line.empty()) break;
            p.sceneLines.push_back(line);
        }
    }
    if (const auto* r = o.getComponent<game::Reason>()) p.sceneReason = r->reason;
    // Coat and skin name no part, so their colour counts whenever the model lists it; hair and hat
    // also need a drawn part.
    p.look.coat = modelColour(o, "Coat");
    p.look.skin = modelColour(o, "Skin");
    p.look.hair = modelColour(o, "Hair", "Hair");
    p.look.hat = modelColour(o, "Hat", "Hat");
    // A headscarf is the one hat drawn round the whole head.
    if (const auto* m = o.getComponent<engine::ModelRenderer>())
        p.look.headscarf =
            std::find(m->parts.begin(), m->parts.end(), "HatScarf") != m->parts.end();
    return p;
}

// ------------------------------------------------------------------------------------ texts

// The English words a Reason must use for the fault it explains.
std::vector<std::string> reasonKeywords(const rules::Fault& fault) {
    // The document's name is demanded for every fault, then the field, then a word for the rule. A
    // fault in the work permit's name needs at least "work permit" and "name". An expiry date is
    // replaced by "expired", and the two country bans ask for the country's name instead of the
    // field.
    std::vector<std::string> words{fault.document};
    if (fault.field == "expiry date")
        words.push_back("expired");
    else if (!fault.field.empty() &&
             !(fault.rule == rules::Rule::KrosnenyevBan || fault.rule == rules::Rule::YeleshiBan))
        words.push_back(fault.field);
    switch (fault.rule) {
        case rules::Rule::Wanted:
            words.push_back("wanted");
            break;
        case rules::Rule::KrosnenyevBan:
            words.push_back("Krosnenyev");
            break;
        case rules::Rule::YeleshiBan:
            words.push_back("Yeleshi");
            break;
        case rules::Rule::DiplomatPermit:
            words.push_back("forged");
            break;
        default:
            break;
    }
    return words;
}

// A displayed line is the stored string followed by "</color>": it must open one colour tag
// that the rich text reads, so no tag is left to show as text.
std::string lineProblem(const std::string& line) {
    // A text such as "Kalt heute." stops here with its own message. What follows is tested with
    // the closing tag added, and a '<' left in a run means the parser took some tag for ordinary
    // text.
    if (!line.starts_with("<color=")) return "does not open a colour tag";
    const std::string shown = line + "</color>";
    for (const engine::RichTextRun& run : engine::parseRichText(shown, engine::Color::white()))
        if (run.text.find('<') != std::string_view::npos) return "has a tag that shows as text";
    return {};
}

// Runs the checks over one Cast and collects their messages in errors_. It keeps references to the
// cast and the options, so both must outlive it, and it is good for one run, since run() gives the
// collected errors away.
class Checker {
public:
    Checker(const Cast& cast, const Options& options) : cast_(cast), options_(options) {}

    // The checks do not depend on one another: they read cast_ and append to errors_, and none
    // stops the others. Their order decides just the order of the messages.
    std::vector<std::string> run() {
        lists();
        for (const Person& p : cast_.people) person(p);
        passportNumbers();
        spies();
        board();
        distinctLooks();
        // A member is not moved on return by itself; without std::move the whole list would be
        // copied.
        return std::move(errors_);
    }

private:
    // Place and problem go into one string, which lets the tests look for an object path and a
    // field name in the same message.
    void error(const std::string& where, const std::string& what) {
        errors_.push_back(where + ": " + what);
    }

    void lists() {
        for (int day = 1; day <= 7; ++day) {
            const size_t n = cast_.listSizes[day - 1];
            // The size counts list entries, including any that readCast rejected as no immigrant,
            // so a broken entry is not reported a second time as a short day.
            if (day == 7 ? n != 0 : (n < 6 || n > 9))
                error("/ImmigrantManager",
                      "section" + std::to_string(day) + "_immigrants holds " + std::to_string(n) +
                          (day == 7 ? " immigrants; the seventh list stays empty"
                                    : " immigrants; a day has 6 to 9"));
        }
    }

    void person(const Person& p) {
        // The verdict is worked out from the papers and the day's wanted names, without looking at
        // access, which is what makes the comparison afterwards worth something. The names come
        // from the board's captions, so changing a caption can change who is refused.
        const rules::Verdict verdict =
            rules::judge(p.papers, rules::Day{p.day, wantedNames(cast_, p.day)});
        verdictMatches(p, verdict);
        documents(p, verdict);
        texts(p, verdict);
        roles(p);
    }

    // Compares the scene's access flag with the derived verdict. Someone let in gets one error per
    // fault, each with the rule it breaks; someone refused with exactly one fault is as it should
    // be and adds nothing.
    void verdictMatches(const Person& p, const rules::Verdict& verdict) {
        if (verdict.admit && !p.access)
            error(p.path, "Immigrant.access is false, but the papers pass every rule of day " +
                              std::to_string(p.day));
        for (const rules::Fault& f : verdict.faults)
            if (p.access)
                error(p.path, "Immigrant.access is true, but the " + f.document +
                                  (f.field.empty() ? "" : "'s " + f.field) + " breaks the " +
                                  std::string(rules::ruleName(f.rule)) + " rule (" + f.detail +
                                  ")");
        // With several faults there is no single one for the reason text to explain. texts()
        // checks the wording just for a lone fault, so this error covers the remaining case.
        if (!p.access && verdict.faults.size() > 1) {
            std::string all;
            for (const rules::Fault& f : verdict.faults)
                all +=
                    (all.empty() ? "" : "; ") + f.document + " " + f.field + " (" + f.detail + ")";
            error(p.path,
                  "is refused for more than one reason, so the Reason cannot name the one: " + all);
        }
    }

    // Names, numbers and countries agree with the passport unless the disagreement is the
    // designed fault; every date reads as DD.MM.YYYY; every country is one of the world's.
    void documents(const Person& p, const rules::Verdict& verdict) {
        // The passport is the yardstick for the other papers, so without one there is nothing to
        // compare and the method ends. That is normal for a visitor and an error for everybody
        // else.
        const auto& papers = p.papers;
        if (!papers.passport) {
            if (!p.visitor) error(p.path, "carries no passport");
            return;
        }
        const rules::Passport& pass = *papers.passport;
        // A disagreement is intended when the verdict already holds a fault with the same document
        // and field. The match is by exact text, so the names passed to agree() below must be
        // spelt as rules::judge spells them, or an intended fault would be reported as a mistake.
        auto designed = [&](const std::string& document, const std::string& field) {
            return std::any_of(
                verdict.faults.begin(), verdict.faults.end(),
                [&](const rules::Fault& f) { return f.document == document && f.field == field; });
        };
        // On day 1 an entry permit for "Arkadi Volkov" that differs from the passport is an error
        // here, as no rule of that day refuses it. A wrong entry permit number on day 3 is a fault
        // in the verdict, so this stays silent and verdictMatches() judges it against access.
        auto agree = [&](const char* document, const char* field, const std::string& value,
                         const std::string& passportValue) {
            if (value != passportValue && !designed(document, field))
                error(p.path, std::string(document) + " " + field + " \"" + value +
                                  "\" differs from the passport's \"" + passportValue +
                                  "\", and no rule of the day refuses it for that");
        };
        // Looks at the form alone: "1986.03.16" is reported, while a well-formed date in the past
        // passes. Whether a paper has expired is left to rules::judge.
        auto date = [&](const char* document, const char* field, const std::string& value) {
            if (!rules::parseDate(value))
                error(p.path, std::string(document) + " " + field + " \"" + value +
                                  "\" is not a date DD.MM.YYYY");
        };
        // The comparison is exact, so a country in other capitals or with a stray space is
        // reported too.
        auto country = [&](const char* document, const std::string& value) {
            if (std::find(std::begin(rules::kCountries), std::end(rules::kCountries), value) ==
                std::end(rules::kCountries))
                error(p.path, std::string(document) + " country \"" + value +
                                  "\" is no country of the game's world");
        };
        date("passport", "expiry date", pass.expDate);
        country("passport", pass.country);
        if (pass.gender != "M" && pass.gender != "F")
            error(p.path, "passport gender \"" + pass.gender + "\" is neither M nor F");
        if (pass.number.empty()) error(p.path, "passport number is empty");
        if (const auto& d = papers.entryPermit) {
            agree("entry permit", "name", d->name, pass.name);
            agree("entry permit", "passport number", d->number, pass.number);
            date("entry permit", "expiry date", d->expDate);
        }
        // A work permit is read without a passport number, so the name is all that ties it to the
        // passport.
        if (const auto& d = papers.workPermit) {
            agree("work permit", "name", d->name, pass.name);
            date("work permit", "validity", d->validity);
        }
        if (const auto& d = papers.diplomatPermit) {
            agree("diplomat permit", "name", d->name, pass.name);
            agree("diplomat permit", "passport number", d->number, pass.number);
            agree("diplomat permit", "country", d->country, pass.country);
            country("diplomat permit", d->country);
            date("diplomat permit", "expiry date", d->expDate);
        }
        if (const auto& d = papers.additionalEntryPermit) {
            agree("additional entry permit", "name", d->name, pass.name);
            agree("additional entry permit", "passport number", d->number, pass.number);
            agree("additional entry permit", "country", d->country, pass.country);
            country("additional entry permit", d->country);
        }
        if (const auto& d = papers.vaccination) {
            agree("vaccination certificate", "name", d->name, pass.name);
            date("vaccination certificate", "expiry date", d->expDate);
        }
    }

    void texts(const Person& p, const rules::Verdict& verdict) {
        // Index 0 is English, which makes the comparison of counts below trivially true for it.
        // The other languages need that comparison in addition to the 2 to 8 range: 5 Russian
        // lines beside 6 English ones are both within the range.
        for (int l = 0; l < kLanguages; ++l) {
            const std::string lang = kLanguagePrefixes[l];
            const auto& lines = p.lines[l];
            if (lines.size() < 2 || lines.size() > 8)
                error(p.path, "DialogAndReasonTranslator." + lang + "1Txt...: " +
                                  std::to_string(lines.size()) + " lines; 2 to 8 wanted");
            if (lines.size() != p.lines[0].size())
                error(p.path, "DialogAndReasonTranslator." + lang +
                                  "Txt: " + std::to_string(lines.size()) + " lines, but " +
                                  std::to_string(p.lines[0].size()) + " in English");
            // Fields are numbered from 1 and the vector from 0, so lines[4][1] is reported as
            // ger2Txt. The last argument asks for the colour tag, which spoken lines need and
            // reasons do not.
            for (size_t k = 0; k < lines.size(); ++k)
                text(p, "DialogAndReasonTranslator." + lang + std::to_string(k + 1) + "Txt",
                     lines[k], true);
            text(p, "DialogAndReasonTranslator." + lang + "Reason", p.reasons[l], false);
        }
        // With no language chosen the scene's own texts show: they are the English ones.
        if (p.sceneLines != p.lines[0])
            error(p.path, "Dialog._text1...: the scene's lines are not the English lines");
        if (p.sceneReason != p.reasons[0])
            error(p.path, "Reason.reason \"" + p.sceneReason + "\" is not the English reason");

        const std::string& english = p.reasons[0];
        // The search is case-sensitive and each missing word gives its own error. For a fault in
        // the work permit's name, "The passport has expired." lacks both "work permit" and "name"
        // and is reported twice.
        if (!p.access && verdict.faults.size() == 1) {
            const rules::Fault& f = verdict.faults.front();
            for (const std::string& word : reasonKeywords(f))
                if (english.find(word) == std::string::npos)
                    error(p.path, "DialogAndReasonTranslator.engReason \"" + english +
                                      "\" does not name the " + f.document +
                                      (f.field.empty() ? "" : "'s " + f.field) + " (\"" + word +
                                      "\" is missing)");
        }
        // An approved person's English reason must open with the pronoun. The trailing space keeps
        // words such as "History" from passing as "His". A gender other than F is treated as M
        // here; documents() reports it if it is neither.
        if (p.access && p.papers.passport) {
            const std::string pronoun = p.papers.passport->gender == "F" ? "Her " : "His ";
            if (!english.starts_with(pronoun))
                error(p.path, "DialogAndReasonTranslator.engReason \"" + english +
                                  "\" does not speak of the passport's gender " +
                                  p.papers.passport->gender);
        }
    }

    // The tests shared by lines and reasons. An empty text ends the method at once, since the
    // later tests would add nothing; otherwise a text can collect several errors.
    void text(const Person& p, const std::string& field, const std::string& value, bool line) {
        if (value.empty()) {
            error(p.path, field + " is empty");
            return;
        }
        if (value.find("(scene)") != std::string::npos)
            error(p.path, field + " holds a placeholder: \"" + value + "\"");
        if (line)
            if (std::string problem = lineProblem(value); !problem.empty())
                error(p.path, field + " \"" + value + "\" " + problem);
        // An empty function means no font is at hand, and the glyph test is then left out. Just
        // the first character the font lacks is named, so a text with several needs several
        // rounds.
        if (options_.firstMissing)
            if (auto missing = options_.firstMissing(value)) {
                // The longest result is "U+" with eight hex digits and the closing zero, 11 bytes.
                // %04X pads short codes and lets long ones grow: U+0041, but U+1F600.
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(*missing));
                error(p.path, field + " has a character the font lacks (" + code + ")");
            }
    }

    void roles(const Person& p) {
        if (p.visitor) {
            // Compares the whole list, so no paper at all, or a letter with something beside it,
            // fails as well.
            const bool letterOnly = p.paperKinds == std::vector<std::string>{"letter"};
            if (!letterOnly) error(p.path, "Papers.spawnedPapers: a visitor carries only a letter");
            if (p.papers.passport)
                error(p.path, "a visitor's letter has stamp fields (a Passport)");
            if (p.questName != "medic" && p.questName != "racistgeneral")
                error(p.path, "Quest.questName \"" + p.questName + "\" is no quest");
        }
        // The note may stand anywhere among the spy's papers, unlike the visitor's letter, which
        // must be alone.
        if (p.spyMan &&
            std::find(p.paperKinds.begin(), p.paperKinds.end(), "scp") == p.paperKinds.end())
            error(p.path, "Papers.spawnedPapers: a spy hands over a coded note (\"scp\")");
        // Counting the English lines is enough, because texts() already demands the same number in
        // the other languages.
        if (p.fatMan && p.lines[0].size() < 6)
            error(p.path, "FatMan: the money shows at the sixth line, but there are only " +
                              std::to_string(p.lines[0].size()));
        if (p.farmer && !p.access) error(p.path, "AccessPrizesFarmer: his gift needs him let in");
        // giftHidden is also false when the component refers to no gift object, so this message
        // can mean an unset reference as well as a visible gift.
        if ((p.farmer || p.fatMan) && !p.giftHidden)
            error(p.path, p.farmer ? "AccessPrizesFarmer.prizes must wait hidden"
                                   : "FatMan.money must wait hidden");
    }

    // emplace leaves an existing entry alone, so the first holder of a number stays the owner and
    // later holders are reported against that person. People without a passport are skipped, or
    // all visitors would share one entry.
    void passportNumbers() {
        std::map<std::string, std::string> owner;
        for (const Person& p : cast_.people) {
            if (!p.papers.passport) continue;
            auto [it, fresh] = owner.emplace(p.papers.passport->number, p.path);
            if (!fresh)
                error(p.path, "passport number " + p.papers.passport->number + " is also " +
                                  it->second + "'s");
        }
    }

    // Counted over the whole game and not per day, so no single person can be blamed and the error
    // carries the component's name.
    void spies() {
        const auto n = std::count_if(cast_.people.begin(), cast_.people.end(),
                                     [](const Person& p) { return p.spyMan; });
        if (n < 3 || n > 4)
            error("SpyMan", std::to_string(n) + " spies over the game; three or four wanted");
    }

    // Three pictures per day section 2 to 7, names unique; every picture whose name is in its
    // day's queue shows that person's look, and every day that has a queue has someone on its
    // board in it.
    void board() {
        // The indices show which image fields gave no picture, since readCast leaves those out of
        // the board. The names are compared across all days, and two pictures without a caption
        // clash as well, both having an empty name.
        std::set<int> indices;
        std::set<std::string> names;
        for (const WantedPicture& w : cast_.board) {
            indices.insert(w.index);
            if (!names.insert(w.name).second)
                error(w.path, "the name " + w.name + " is on the board twice");
            // Without an image name there is no file to open, so the remaining tests for this
            // picture are skipped.
            if (w.image.empty()) {
                error(w.path, "Image.image is empty");
                continue;
            }
            // A picture belongs to a person when the caption equals the passport name and the day
            // is the same. No match is allowed here, as a wanted person need not come to the
            // window; a later loop asks for one match per day.
            const Person* match = nullptr;
            for (const Person& p : cast_.people)
                if (p.day == w.day && p.papers.passport && p.papers.passport->name == w.name)
                    match = &p;
            engine::RgbaImage png;
            std::string readError;
            const std::string file = options_.imageDir + "/" + w.image + ".png";
            // The file is read before asking for a match, so a missing or unreadable picture is
            // reported even for someone who does not appear in the queue.
            if (!engine::readPng(file, png, readError)) {
                error(w.path, "Image.image: " + readError);
                continue;
            }
            if (match) picture(w, *match, png);
        }
        for (int i = 1; i <= 18; ++i)
            if (!indices.count(i))
                error("/WantedBoard", "WantedPanel.image" + std::to_string(i) + " is missing");
        // Day 1 has no pictures and the seventh list stays empty, which leaves days 2 to 6.
        for (int day = 2; day <= 6; ++day) {
            const auto wanted = wantedNames(cast_, day);
            const bool inQueue =
                std::any_of(cast_.people.begin(), cast_.people.end(), [&](const Person& p) {
                    return p.day == day && p.papers.passport &&
                           std::find(wanted.begin(), wanted.end(), p.papers.passport->name) !=
                               wanted.end();
                });
            if (!inQueue)
                error("/WantedBoard",
                      "nobody on day " + std::to_string(day) + "'s board comes to the window");
        }
    }

    // The picture is drawn in flat colours; fixed points show the coat, the face, the hair and
    // the hat (see tools/make_images/recipes_wanted.sh).
    void picture(const WantedPicture& w, const Person& p, const engine::RgbaImage& png) {
        struct Sample {
            const char* part;
            int x, y;
            std::optional<engine::Color> colour;
        };
        // The points are pixels of a 192 x 256 picture with y growing downwards: hat at 52, face
        // at 112 and coat at 200, all on the middle column x = 96. If the drawing recipe moves a
        // part, its point has to move with it.
        std::vector<Sample> samples{{"coat (Body)", 96, 200, p.look.coat},
                                    {"face (Head)", 96, 112, p.look.skin},
                                    {"hat (Hat)", 96, 52, p.look.hat}};
        // A headscarf covers the hair, so the hair's point would show the scarf's colour instead.
        if (!p.look.headscarf) samples.push_back({"hair (Hair)", 58, 84, p.look.hair});
        for (const Sample& s : samples) {
            // A part the person does not have gives no colour to look for.
            if (!s.colour) continue;
            // This must come before the pixel is read: the points lie inside a picture of this
            // size, and in a smaller one the index could run past the data. It returns instead of
            // going on to the next sample, so the error appears once.
            if (png.width < 192 || png.height < 256) {
                error(w.path, w.image + " is smaller than 192 x 256");
                return;
            }
            // Four bytes per pixel, row after row. The coat's point in a picture 192 wide is at
            // (200 * 192 + 96) * 4 = 153984. Alpha, the fourth byte, is not compared.
            const uint8_t* px = &png.rgba[(static_cast<size_t>(s.y) * png.width + s.x) * 4];
            const float got[3] = {px[0] / 255.f, px[1] / 255.f, px[2] / 255.f};
            const float want[3] = {s.colour->r, s.colour->g, s.colour->b};
            // A channel may be off by two steps of 255 to allow for rounding: for a wanted value
            // of 102/255, bytes 100 to 104 pass and 105 fails. The break keeps it to one error per
            // part, and the other parts are still compared.
            for (int c = 0; c < 3; ++c)
                if (std::abs(got[c] - want[c]) > 2.5f / 255) {
                    error(w.path,
                          w.image + " does not show " + p.path + "'s " + s.part + " colour");
                    break;
                }
        }
    }

    // Two people of the same day must differ in coat, hat or hair. The key is text: day 3, coat
    // (0.5, 0, 1), no hat and black hair give "3:127,0,255/-/0,0,0". Skin is left out, so a
    // different skin alone does not make two people distinct.
    void distinctLooks() {
        auto key = [](const Look& l) {
            // Multiplying by 255 and cutting off the fraction makes colours in the same step
            // equal. "-" for an absent part keeps bareheaded apart from a black hat.
            auto c = [](const std::optional<engine::Color>& x) {
                return x ? std::to_string(int(x->r * 255)) + "," + std::to_string(int(x->g * 255)) +
                               "," + std::to_string(int(x->b * 255))
                         : std::string("-");
            };
            return c(l.coat) + "/" + c(l.hat) + "/" + c(l.hair);
        };
        std::map<std::string, std::string> seen;
        for (const Person& p : cast_.people) {
            // The day at the front lets the same look return on another day.
            auto [it, fresh] = seen.emplace(std::to_string(p.day) + ":" + key(p.look), p.path);
            if (!fresh) error(p.path, "looks exactly like " + it->second + " (coat, hat and hair)");
        }
    }

    const Cast& cast_;
    const Options& options_;
    std::vector<std::string> errors_;
};

}  // namespace

// Keeps the board's order and any duplicates. A day without pictures, such as day 1, gives an
// empty list, so nobody is wanted then.
std::vector<std::string> wantedNames(const Cast& cast, int day) {
    std::vector<std::string> names;
    for (const WantedPicture& w : cast.board)
        if (w.day == day) names.push_back(w.name);
    return names;
}

// Reads as much as it can: a bad entry is noted in errors and skipped, and a missing board still
// returns the people. Without the manager the cast comes back empty. The caller should look at
// errors first, since checkCast on a partial cast reports the consequences, such as missing
// pictures.
Cast readCast(const engine::Engine& engine, std::vector<std::string>& errors) {
    Cast cast;
    const GameObject* managerObject = engine.findPath("/ImmigrantManager");
    const auto* manager =
        managerObject ? managerObject->getComponent<game::ImmigrantManager>() : nullptr;
    if (!manager) {
        errors.push_back("/ImmigrantManager: no ImmigrantManager in the scene");
        return cast;
    }
    // The manager has a separate field for each day; the array lets day n be reached as lists[n -
    // 1].
    const game::ImmigrantManager::ImmigrantList* lists[7] = {
        &manager->section1_immigrants, &manager->section2_immigrants, &manager->section3_immigrants,
        &manager->section4_immigrants, &manager->section5_immigrants, &manager->section6_immigrants,
        &manager->section7_immigrants};
    for (int day = 1; day <= 7; ++day) {
        cast.listSizes[day - 1] = lists[day - 1]->size();
        for (size_t i = 0; i < lists[day - 1]->size(); ++i) {
            const game::Immigrant* immigrant = (*lists[day - 1])[i].get();
            if (!immigrant) {
                // The index in the message counts from 0, as the list does, while the section
                // number counts from 1.
                errors.push_back("/ImmigrantManager: section" + std::to_string(day) +
                                 "_immigrants[" + std::to_string(i) + "] is no immigrant");
                continue;
            }
            cast.people.push_back(readPerson(*immigrant, day));
        }
    }
    // Inactive objects are included because the board may be hidden when the scene has just been
    // loaded.
    const auto* board = engine.findObjectOfType<game::WantedPanel>(/*includeInactive=*/true);
    if (!board) {
        errors.push_back("WantedPanel: no wanted board in the scene");
        return cast;
    }
    for (int i = 1; i <= 18; ++i) {
        const std::string field = "image" + std::to_string(i);
        // The picture is looked up by field name, and the value arrives as JSON. A set reference
        // is an object path, which findPath turns back into the object; anything that is not a
        // string counts as no picture.
        const engine::FieldInfo* info =
            engine::TypeRegistry::instance().of<game::WantedPanel>().field(field);
        Json path = info->get(*board);
        const GameObject* picture =
            path.is_string() ? engine.findPath(path.get<std::string>()) : nullptr;
        if (!picture) {
            errors.push_back(board->gameObject().path() + ": WantedPanel." + field +
                             " names no picture");
            continue;
        }
        WantedPicture w;
        // Three pictures per day starting at day 2, by integer division: 1 to 3 give day 2, 4
        // gives day 3 and 18 gives day 7.
        w.day = 2 + (i - 1) / 3;
        w.index = i;
        w.path = picture->path();
        // A picture without an Image or a caption is still added, with that string empty. board()
        // reports the empty image, and the index still counts as present.
        if (const auto* image = picture->getComponent<engine::Image>()) w.image = image->image;
        if (const auto* caption = picture->getComponentInChildren<engine::Text>(true))
            w.name = caption->text;
        cast.board.push_back(w);
    }
    return cast;
}

std::vector<std::string> checkCast(const Cast& cast, const Options& options) {
    return Checker(cast, options).run();
}

}  // namespace castcheck
