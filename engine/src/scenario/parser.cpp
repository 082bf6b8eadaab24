// Reads scenario text into commands. Every line is checked here, before anything runs: the
// command and its words, numbers and JSON values, and the component types, fields and methods
// it names.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/preferences.h"
#include "engine/scenario.h"
#include "scenario/members.h"
#include "scenario/script.h"

namespace engine {

namespace scenario {
namespace {

// What is wrong with the line being read; caught once per line.
struct LineError {
    // Holds no file name or line number; ScriptReader::report adds both.
    std::string message;
};

// Leaves the line from any depth of the parsing functions. ScriptReader catches it in add and
// readTable, so a bad line does not stop the reading and the lines after it are still checked.
[[noreturn]] void fail(std::string message) { throw LineError{std::move(message)}; }

// Splits one line into words. A word is a run of non-blank characters, or a "double-quoted"
// text in which \" and \\ stand for a quote and a backslash.
class Words {
public:
    explicit Words(std::string_view line) : rest_(line) {}

    bool atEnd() {
        skipBlanks();
        return rest_.empty();
    }

    // The next word as written, quotes and escapes included (a table's cells are put into
    // its block this way), or nothing at the end of the line.
    std::optional<std::string> nextAsWritten() {
        // next() takes the word off the front of rest_, so the difference in length is the word as
        // typed: for `"a b" 3` that is the five characters `"a b"`, where next() alone would give
        // three.
        skipBlanks();
        std::string_view before = rest_;
        if (!next()) return std::nullopt;
        return std::string(before.substr(0, before.size() - rest_.size()));
    }

    // The next word, or nothing at the end of the line.
    std::optional<std::string> next() {
        skipBlanks();
        // The end of the line is told by an empty optional, not by an empty word, because a quoted
        // "" is a real word of no characters.
        if (rest_.empty()) return std::nullopt;
        // Only a quote at the start of a word opens a quoted text; one further in, as in ab"c, is
        // an ordinary character.
        if (rest_.front() != '"') {
            size_t end = rest_.find_first_of(" \t");
            std::string word(rest_.substr(0, end));
            // Without a blank after it the word reaches the end of the line, and npos must not be
            // used as a length to remove.
            rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end);
            return word;
        }
        std::string word;
        for (size_t i = 1; i < rest_.size(); ++i) {
            char c = rest_[i];
            if (c == '\\' && i + 1 < rest_.size() &&
                (rest_[i + 1] == '"' || rest_[i + 1] == '\\')) {
                word += rest_[++i];
            } else if (c == '"') {
                rest_.remove_prefix(i + 1);
                // Refuses "a"b, which would otherwise read as two words with nothing between them.
                if (!rest_.empty() && rest_.front() != ' ' && rest_.front() != '\t')
                    fail("expected a blank after the closing quote");
                return word;
            } else {
                word += c;
            }
        }
        fail("a quoted text is not closed");
    }

    // For words the command cannot do without; `what` completes the message, as in "missing scene
    // name".
    std::string need(std::string_view what) {
        std::optional<std::string> word = next();
        if (!word) fail("missing " + std::string(what));
        return *word;
    }

    // Everything left on the line, without surrounding blanks.
    std::string remainder() {
        // JSON values are taken this way because next() would strip their quotes and split them at
        // blanks. Afterwards the line counts as fully read, so a caller that needs the tail
        // checked must do it on the returned text.
        skipBlanks();
        std::string_view r = rest_;
        while (!r.empty() && (r.back() == ' ' || r.back() == '\t')) r.remove_suffix(1);
        rest_ = {};
        return std::string(r);
    }

    void expectEnd() {
        if (std::optional<std::string> extra = next()) fail("unexpected \"" + *extra + "\"");
    }

private:
    void skipBlanks() {
        while (!rest_.empty() && (rest_.front() == ' ' || rest_.front() == '\t'))
            rest_.remove_prefix(1);
    }
    // The part of the line not read yet. It is a view, so the text given to the constructor must
    // outlive this object.
    std::string_view rest_;
};

// Accepts a word only if the whole of it is a number: "5x" stops at the x and is refused.
// from_chars also reads "inf" and "nan", hence the test for a finite value.
double number(const std::string& word, std::string_view what) {
    double value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
        fail("expected a number for " + std::string(what) + ", got \"" + word + "\"");
    return value;
}

// The bounds are inclusive. "2.5" is refused because reading stops at the dot, and a number too
// large for 64 bits comes back as an error code, so it gets the same message as one outside the
// bounds.
int64_t wholeNumber(const std::string& word, std::string_view what, int64_t min, int64_t max) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || value < min || value > max)
        fail("expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
             " for " + std::string(what) + ", got \"" + word + "\"");
    return value;
}

// Returns true for the first of the two words; the match is exact, so "Down" is not "down".
bool choice(const std::string& word, const char* yes, const char* no) {
    if (word == yes) return true;
    if (word == no) return false;
    fail("expected " + std::string(yes) + " or " + no + ", got \"" + word + "\"");
}

// Checks only the form of the path. Whether the object exists cannot be known here, since no scene
// is consulted while parsing. A lone "/" is refused because it names no object.
std::string path(Words& words) {
    std::string p = words.need("object path");
    if (!p.starts_with("/") || p.size() < 2)
        fail("expected an object path such as /Desk/Lamp, got \"" + p + "\"");
    return p;
}

Json json(const std::string& text, std::string_view what) {
    if (text.empty()) fail("missing " + std::string(what));
    // With exceptions off, malformed text comes back as a discarded value, which becomes an
    // ordinary line error instead of a parse exception that ScriptReader would not catch.
    Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded())
        fail(std::string(what) + " is not valid JSON: " + text + " (texts need \"double quotes\")");
    return value;
}

CompareOp compareOp(const std::string& word) {
    static const std::pair<const char*, CompareOp> kOps[] = {
        {"==", CompareOp::Equal},     {"!=", CompareOp::NotEqual}, {"<", CompareOp::Less},
        {"<=", CompareOp::LessEqual}, {">", CompareOp::Greater},   {">=", CompareOp::GreaterEqual}};
    for (const auto& [name, op] : kOps)
        if (word == name) return op;
    fail("expected one of == != < <= > >=, got \"" + word + "\"");
}

bool isOrdering(CompareOp op) { return op != CompareOp::Equal && op != CompareOp::NotEqual; }

// A name for a captured value, or a table's column: a letter or _, then letters, digits, _.
bool isIdentifier(std::string_view word) {
    if (word.empty() || std::isdigit(static_cast<unsigned char>(word.front()))) return false;
    // The cast matters: isalnum is undefined for negative values, which a plain char can hold for
    // bytes outside ASCII.
    for (char ch : word)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') return false;
    return true;
}

// What the lines read so far have captured, in file order: a `$NAME` must come after the
// `capture` that fills it.
using CaptureNames = std::set<std::string, std::less<>>;

// A value in a line: JSON as it stands, or a captured value, "$NAME", with a number added or
// taken away ("$before - 5"). `text` is the rest of the line.
void readValue(const std::string& text, std::string_view what, const CaptureNames& captured,
               Command& c) {
    // No JSON value starts with $, so the two forms cannot be confused.
    if (!text.starts_with("$")) {
        c.value = json(text, what);
        return;
    }
    Words words(text);
    // The $ must touch its name and the sign must stand apart: "$ before" leaves an empty name and
    // "$before-5" is one word, so both fail the next test.
    std::string name = words.need("captured name").substr(1);
    if (!isIdentifier(name)) fail("\"$" + name + "\" is not a captured name such as $before");
    if (!captured.contains(name))
        fail("$" + name + " is not captured by an earlier line (capture " + name + " ...)");
    // A filled capture marks the value as one that is not known yet. The value stays null, and the
    // kind checks in the callers test capture before they judge it.
    c.capture = name;
    c.value = Json();
    if (std::optional<std::string> sign = words.next()) {
        if (*sign != "+" && *sign != "-")
            fail("expected + or - after $" + name + ", got \"" + *sign + "\"");
        c.offset = number(words.need("a number after " + *sign), "the difference");
        // The sign is folded into the offset, so only an addition is left: "$before - 5" stores
        // -5, and "$before - -5" stores 5.
        if (*sign == "-") c.offset = -c.offset;
    }
    // The caller's own Words was emptied by remainder(), so leftovers such as "$before - 5 6" can
    // only be noticed here.
    words.expectEnd();
}

// Turns the message that resolveMember returns into a LineError, so that callers always get a
// member whose names exist.
MemberRef member(Words& words, bool method) {
    MemberRef out;
    std::string error =
        resolveMember(words.need(method ? "Component.Method" : "Component.field"), method, out);
    if (!error.empty()) fail(error);
    return out;
}

std::string storeKey(Words& words) {
    std::string key = words.need("store key");
    if (!PreferencesStore::isValidKey(key)) fail("\"" + key + "\" is not a valid store key");
    return key;
}

// The word is optional. Whatever follows it is left for the check at the end of parseLine.
void readSinceMark(Words& words, Command& c) {
    if (std::optional<std::string> word = words.next()) {
        if (*word != "since-last-mark") fail("unexpected \"" + *word + "\"");
        c.sinceMark = true;
    }
}

// A method of one argument takes the rest of the line as one JSON value, a method of several
// takes its values separated by commas ("Good morning.", 2), read as one JSON list.
void parseCall(Words& words, Command& c) {
    c.name = path(words);
    c.member = member(words, true);
    std::string argument = words.remainder();
    // Not tested for null: resolveMember accepts a method only on a registered type that has it,
    // and refuses the transform.
    const MethodInfo* method = c.member.type->method(c.member.member);
    const size_t wanted = method->argumentKinds.size();
    if (wanted == 0 && !argument.empty()) fail(c.member.member + " takes no argument");
    if (wanted == 1 && argument.empty())
        fail(c.member.member + " takes an argument (" + method->argumentKind + ")");
    if (wanted > 1) {
        std::string form = c.member.member + " takes " + std::to_string(wanted) +
                           " arguments separated by commas (" + method->argumentKind + ")";
        if (argument.empty()) fail(form);
        // The brackets turn the separate values into one list: `"Good morning.", 2` is parsed as
        // `["Good morning.", 2]`, which has size 2. Letting the JSON parser split the values keeps
        // commas inside texts and nested lists out of the count.
        c.value = Json::parse("[" + argument + "]", nullptr, /*allow_exceptions=*/false);
        if (c.value.is_discarded())
            fail("the arguments are not JSON values separated by commas: " + argument +
                 " (texts need \"double quotes\")");
        if (c.value.size() != wanted) fail(form + ", got " + std::to_string(c.value.size()));
        return;
    }
    // With one argument the text is a single value, so a list such as [1, 2, 3] is passed whole. A
    // method without arguments gets null.
    c.value = argument.empty() ? Json() : json(argument, "the argument");
}

void parseExpect(Words& words, Command& c, const CaptureNames& captured) {
    c.name = path(words);
    c.member = member(words, false);
    c.op = compareOp(words.need("comparison"));
    readValue(words.remainder(), "the expected value", captured, c);
    // The kind of a captured value is unknown until the script runs, so it is let through here;
    // the field must be numeric in either case. A text or a list after < is refused at once.
    if (isOrdering(c.op) && (!(c.value.is_number() || !c.capture.empty()) || !isNumeric(c.member)))
        fail(std::string("ordering comparisons need a number field and a number, not ") +
             c.member.component + "." + c.member.member);
}

// The component type a line names: registered, or the transform is refused (it has no
// enabled switch).
MemberRef componentType(Words& words) {
    MemberRef out;
    // The member name stays empty, since enable, disable and expect-enabled need only the type.
    out.component = words.need("component type");
    out.type = TypeRegistry::instance().find(out.component);
    if (!out.type) fail("unknown component type \"" + out.component + "\"");
    return out;
}

void parseExpectAnimator(Words& words, Command& c, const CaptureNames& captured) {
    c.name = path(words);
    // State is the one aspect without a parameter name: `state == "Open"` against `float speed >
    // 0.5`. For the others the name stands between the aspect and the comparison, and may be
    // quoted if it holds blanks.
    std::string aspect = words.need("state, bool, float or trigger");
    if (aspect == "state") {
        c.aspect = AnimatorAspect::State;
    } else if (aspect == "bool" || aspect == "float" || aspect == "trigger") {
        c.aspect = aspect == "bool"    ? AnimatorAspect::Bool
                   : aspect == "float" ? AnimatorAspect::Float
                                       : AnimatorAspect::Trigger;
        c.parameter = words.need(aspect + " parameter name");
    } else {
        fail("expected state, bool, float or trigger, got \"" + aspect + "\"");
    }
    c.op = compareOp(words.need("comparison"));
    readValue(words.remainder(), "the expected value", captured, c);
    // A float takes all six comparisons, so it leaves before the test that limits the other
    // aspects to == and !=.
    if (c.aspect == AnimatorAspect::Float) {
        if (c.capture.empty() && !c.value.is_number()) fail("a float parameter is a number");
        return;
    }
    if (isOrdering(c.op)) fail("the animator's " + aspect + " is compared with == or != only");
    // As in parseExpect, a captured value's kind cannot be judged before the script runs.
    if (!c.capture.empty()) return;
    if (c.aspect == AnimatorAspect::State && !c.value.is_string())
        fail("a state is a name in double quotes, such as \"Open\"");
    if (c.aspect != AnimatorAspect::State && !c.value.is_boolean())
        fail("a " + aspect + " is true or false");
}

// A file of the data folder by name: a plain name, never a path, so that a scenario can only
// ever reach files inside the folder.
std::string dataFileName(Words& words) {
    std::string name = words.need("file name");
    // Both kinds of slash are refused on every platform, so a script does not pass on one system
    // and fail on another. Names that merely contain dots, such as "a..b", are fine.
    if (name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos)
        fail("\"" + name + "\" is not a file name in the data folder (no folders, no paths)");
    return name;
}

void parseDataFile(Words& words, Command& c) {
    std::string action = words.need("data-file action (write or delete)");
    if (action == "write") {
        // The keyword table starts every data-file line as a write; the action word settles the
        // real kind.
        c.kind = CommandKind::DataFileWrite;
        c.name = dataFileName(words);
        // An empty quoted text is still a word, so `data-file write a.txt ""` is accepted and
        // stands for an empty file; only a line that ends here is an error.
        std::optional<std::string> text = words.next();
        if (!text) fail("missing the file's text (\"in double quotes\")");
        c.fileText = *text;
    } else if (action == "delete") {
        c.kind = CommandKind::DataFileDelete;
        c.name = dataFileName(words);
    } else {
        fail("expected data-file write or data-file delete, got \"" + action + "\"");
    }
}

void parseCapture(Words& words, Command& c) {
    c.variable = words.need("name to capture into");
    if (!isIdentifier(c.variable))
        fail("\"" + c.variable + "\" cannot name a captured value (letters, digits and _)");
    // A path starts with a slash and the word store does not, so this one word decides between the
    // two forms.
    std::string from = words.need("object path or store");
    if (from == "store") {
        c.kind = CommandKind::CaptureStore;
        c.name = storeKey(words);
        // The type is optional; without it storeType keeps the value a new Command has.
        if (std::optional<std::string> type = words.next())
            c.storeType = choice(*type, "int", "float") ? StoreType::Int : StoreType::Float;
        return;
    }
    if (!from.starts_with("/") || from.size() < 2)
        fail("expected an object path such as /Desk/Lamp, or store KEY, got \"" + from + "\"");
    c.name = from;
    c.member = member(words, false);
}

void parseExpectSoundCount(Words& words, Command& c) {
    // The clips come first, up to the comparison.
    for (;;) {
        // The message depends on what is still possible: before the first clip a clip is missing,
        // afterwards the comparison is.
        std::string word = words.need(c.clips.empty() ? "clip name" : "comparison");
        bool isOp = false;
        // The first operator ends the list, so a clip cannot be named like one, not even in
        // quotes, which are gone by now. For `a b >= 3 volume 0.5` the clips are a and b, the
        // operator is >= and the count is 3.
        for (const char* op : {"==", "!=", "<", "<=", ">", ">="}) isOp = isOp || word == op;
        if (isOp) {
            if (c.clips.empty()) fail("missing clip name");
            c.op = compareOp(word);
            break;
        }
        c.clips.push_back(word);
    }
    c.count = static_cast<int>(wholeNumber(words.need("count"), "count", 0, 1000000));
    // The options come in any order, each at most once: a repeated one fails its "not set yet"
    // test and ends in the message for unexpected words.
    while (std::optional<std::string> word = words.next()) {
        if (*word == "volume" && !c.volume)
            c.volume = static_cast<float>(number(words.need("volume"), "volume"));
        else if (*word == "no-repeats" && !c.noRepeats)
            c.noRepeats = true;
        else if (*word == "since-last-mark" && !c.sinceMark)
            c.sinceMark = true;
        else
            fail("unexpected \"" + *word +
                 "\" (volume V, no-repeats and since-last-mark may follow)");
    }
}

void parseStore(Words& words, Command& c) {
    // The table starts each store line as StoreSet; the action word replaces that kind for delete
    // and clear.
    std::string action = words.need("store action (set, delete or clear)");
    if (action == "clear") {
        c.kind = CommandKind::StoreClear;
    } else if (action == "delete") {
        c.kind = CommandKind::StoreDelete;
        c.name = storeKey(words);
    } else if (action == "set") {
        c.kind = CommandKind::StoreSet;
        c.name = storeKey(words);
        c.storeType =
            choice(words.need("int or float"), "int", "float") ? StoreType::Int : StoreType::Float;
        std::string value = words.need("value");
        // An int must fit 32 bits, so 2147483648 is refused here rather than cut down later; a
        // float value is only required to be finite.
        if (c.storeType == StoreType::Int)
            c.value = wholeNumber(value, "an int value", INT32_MIN, INT32_MAX);
        else
            c.value = number(value, "a float value");
    } else {
        fail("expected store set, store delete or store clear, got \"" + action + "\"");
    }
    words.expectEnd();
}

void parseExpectStore(Words& words, Command& c, const CaptureNames& captured) {
    c.name = storeKey(words);
    std::string word = words.need("comparison");
    // The type is optional and comes before the comparison, as in `coins int >= 5`, so the word
    // just read is either the type or already the operator.
    if (word == "int" || word == "float") {
        c.storeType = word == "int" ? StoreType::Int : StoreType::Float;
        word = words.need("comparison");
    }
    c.op = compareOp(word);
    // Taken whole because a captured value may go on with a sign and a number, which readValue
    // splits itself.
    std::string rest = words.remainder();
    if (rest.starts_with("$")) {
        readValue(rest, "the expected value", captured, c);
        return;
    }
    // Unlike expect, the value is read as a word and not as JSON: it is either a number or absent,
    // so texts and lists are refused.
    Words valueWords(rest);
    std::string written = valueWords.need("value");
    if (written == "absent") {
        // A key that is absent has no value to order, so < and its like are refused.
        if (isOrdering(c.op)) fail("absent can only be compared with == or !=");
        c.expectAbsent = true;
    } else {
        c.value = number(written, "the expected value");
    }
    // remainder() already emptied the outer line, so parseLine's last check would miss a leftover
    // such as "5 6".
    valueWords.expectEnd();
}

// Shared by expect-sound and expect-no-sound. The kind already set in the command decides whether
// count is accepted, and the message then lists only the words that fit.
void parseExpectSound(Words& words, Command& c) {
    c.name = words.need("clip name");
    while (std::optional<std::string> word = words.next()) {
        if (*word == "count" && !c.count && c.kind == CommandKind::ExpectSound)
            c.count = static_cast<int>(wholeNumber(words.need("count"), "count", 0, 1000000));
        else if (*word == "volume" && !c.volume)
            c.volume = static_cast<float>(number(words.need("volume"), "volume"));
        else if (*word == "since-last-mark" && !c.sinceMark)
            c.sinceMark = true;
        else
            fail("unexpected \"" + *word + "\" (" +
                 (c.kind == CommandKind::ExpectSound ? "count N, " : "") +
                 "volume V and since-last-mark may follow)");
    }
}

struct Keyword {
    const char* word;
    // The kind a line starts with; the parsers for store, data-file and capture may replace it.
    CommandKind kind;
};

// A word missing here is an unknown command, however complete the rest of its support is. A new
// kind that takes words also needs a case in parseLine.
constexpr Keyword kKeywords[] = {
    {"scene", CommandKind::Scene},
    {"frames", CommandKind::Frames},
    {"wait", CommandKind::Wait},
    {"timescale", CommandKind::TimeScale},
    {"seed", CommandKind::Seed},
    {"echo", CommandKind::Echo},
    {"mark", CommandKind::Mark},
    {"press", CommandKind::Press},
    {"hold", CommandKind::Hold},
    {"release", CommandKind::Release},
    {"axis", CommandKind::Axis},
    {"key", CommandKind::Key},
    {"pointer", CommandKind::Pointer},
    {"camera", CommandKind::Camera},
    {"aim", CommandKind::Aim},
    {"call", CommandKind::Call},
    {"set", CommandKind::Set},
    {"expect", CommandKind::Expect},
    {"expect-active", CommandKind::ExpectActive},
    {"expect-exists", CommandKind::ExpectExists},
    {"store", CommandKind::StoreSet},  // the action word picks the store command
    {"expect-store", CommandKind::ExpectStore},
    {"expect-sound", CommandKind::ExpectSound},
    {"expect-no-sound", CommandKind::ExpectNoSound},
    {"expect-log", CommandKind::ExpectLog},
    {"expect-no-log", CommandKind::ExpectNoLog},
    {"show", CommandKind::Show},
    {"hide", CommandKind::Hide},
    {"enable", CommandKind::Enable},
    {"disable", CommandKind::Disable},
    {"expect-enabled", CommandKind::ExpectEnabled},
    {"expect-animator", CommandKind::ExpectAnimator},
    {"restart", CommandKind::Restart},
    {"data-file", CommandKind::DataFileWrite},  // the action word picks the data-file command
    {"expect-data-file", CommandKind::ExpectDataFile},
    {"capture", CommandKind::Capture},  // `store` after the name picks CaptureStore
    {"expect-sound-count", CommandKind::ExpectSoundCount},
};

// Reads one line completely: the keyword gives the kind, the kind's case takes its words, and
// leftovers are refused. The first problem throws LineError, so a Command comes back only for a
// line that passed its checks.
Command parseLine(std::string_view text, int line, CaptureNames& captured) {
    Words words(text);
    std::string keyword = words.need("command");
    const Keyword* known = nullptr;
    for (const Keyword& k : kKeywords)
        if (keyword == k.word) known = &k;
    if (!known) fail("unknown command \"" + keyword + "\"");

    Command c;
    c.kind = known->kind;
    c.line = line;
    // For a line from a table this is the text with the row's cells already filled in.
    c.text = std::string(text);
    switch (c.kind) {
        case CommandKind::Scene:
            c.name = words.need("scene name");
            break;
        case CommandKind::Frames:
            // A double holds whole numbers of this size exactly, so nothing is lost in the
            // conversion; the same goes for the 32-bit seed below.
            c.number =
                static_cast<double>(wholeNumber(words.need("frame count"), "frames", 0, 10000000));
            break;
        case CommandKind::Wait:
            c.number = number(words.need("seconds"), "wait");
            if (c.number < 0) fail("wait needs seconds of 0 or more");
            break;
        case CommandKind::TimeScale:
            c.number = number(words.need("time scale"), "timescale");
            if (c.number < 0) fail("the time scale cannot be negative");
            break;
        case CommandKind::Seed:
            c.number = static_cast<double>(wholeNumber(words.need("seed"), "seed", 0, UINT32_MAX));
            break;
        case CommandKind::Echo:
            // The rest of the line as typed, quotes included; it may be empty.
            c.name = words.remainder();
            break;
        case CommandKind::Mark:
            break;
        case CommandKind::Press:
        case CommandKind::Hold:
        case CommandKind::Release:
            // Button names are taken as given and not checked here, unlike key names, which come
            // from a fixed list.
            c.name = words.need("button name");
            break;
        case CommandKind::Axis:
            c.name = words.need("axis name");
            c.number = number(words.need("axis value"), "the axis");
            if (c.number < -1 || c.number > 1) fail("axis values run from -1 to 1");
            break;
        case CommandKind::Key: {
            std::string name = words.need("key name");
            c.key = keyFromName(name);
            // Key::Count is the answer for an unknown name and also the bound of the loop that
            // lists the known ones.
            if (c.key == Key::Count) {
                std::string known;
                for (int k = 0; k < static_cast<int>(Key::Count); ++k)
                    known += std::string(k ? ", " : "") + keyName(static_cast<Key>(k));
                fail("unknown key \"" + name + "\" (keys: " + known + ")");
            }
            c.flag = choice(words.need("down or up"), "down", "up");
            break;
        }
        case CommandKind::Pointer:
            c.position.x = static_cast<float>(number(words.need("pointer x"), "the pointer's x"));
            c.position.y = static_cast<float>(number(words.need("pointer y"), "the pointer's y"));
            if (std::optional<std::string> state = words.next()) {
                // Tells a pointer line without a state from one that says up; flag alone is false
                // in both.
                c.hasFlag = true;
                c.flag = choice(*state, "down", "up");
            }
            break;
        case CommandKind::Camera:
        case CommandKind::Aim:
            c.name = path(words);
            break;
        case CommandKind::Call:
            parseCall(words, c);
            break;
        case CommandKind::Set:
            c.name = path(words);
            c.member = member(words, false);
            // writeMember calls the transform's setter without a test, so a read-only member such
            // as Transform.forward has to be stopped here.
            if (!isWritable(c.member))
                fail(c.member.component + "." + c.member.member + " cannot be set");
            readValue(words.remainder(), "the value", captured, c);
            break;
        case CommandKind::Expect:
            parseExpect(words, c, captured);
            break;
        case CommandKind::ExpectActive:
        case CommandKind::ExpectExists:
            c.name = path(words);
            c.flag = choice(words.need("true or false"), "true", "false");
            break;
        // No case for StoreDelete or StoreClear is needed: the table yields only StoreSet, and
        // parseStore picks the others after this switch has chosen its case.
        case CommandKind::StoreSet:
            parseStore(words, c);
            break;
        case CommandKind::ExpectStore:
            parseExpectStore(words, c, captured);
            break;
        case CommandKind::ExpectSound:
        case CommandKind::ExpectNoSound:
            parseExpectSound(words, c);
            break;
        case CommandKind::ExpectLog:
        case CommandKind::ExpectNoLog:
            // The text is one word, so it needs quotes as soon as it holds a blank; otherwise its
            // second word is refused as unexpected.
            c.name = words.need("\"text\"");
            readSinceMark(words, c);
            break;
        case CommandKind::Show:
        case CommandKind::Hide:
            c.name = path(words);
            break;
        case CommandKind::Enable:
        case CommandKind::Disable:
            c.name = path(words);
            c.member = componentType(words);
            break;
        case CommandKind::ExpectEnabled:
            c.name = path(words);
            c.member = componentType(words);
            c.flag = choice(words.need("true or false"), "true", "false");
            break;
        case CommandKind::ExpectAnimator:
            parseExpectAnimator(words, c, captured);
            break;
        // Covers delete as well, for the same reason as the store commands.
        case CommandKind::DataFileWrite:
            parseDataFile(words, c);
            break;
        case CommandKind::ExpectDataFile: {
            c.name = dataFileName(words);
            std::string state = words.need("present, absent or corrupt");
            if (state == "present")
                c.fileState = FileState::Present;
            else if (state == "absent")
                c.fileState = FileState::Absent;
            else if (state == "corrupt")
                c.fileState = FileState::Corrupt;
            else
                fail("expected present, absent or corrupt, got \"" + state + "\"");
            break;
        }
        case CommandKind::Capture:
            parseCapture(words, c);
            break;
        case CommandKind::ExpectSoundCount:
            parseExpectSoundCount(words, c);
            break;
        // Commands without words of their own, such as restart, end up here; the check below still
        // refuses anything after them.
        default:
            break;
    }
    // One check for all the commands, so a case need not look for leftovers unless it reads from a
    // second Words.
    words.expectEnd();
    // Only a line that is whole makes its name known to the lines after it.
    if (!c.variable.empty()) captured.insert(c.variable);
    return c;
}

// A line that holds a command, a table's header, row or end; blank lines and comments are
// dropped before this.
struct SourceLine {
    // Counted from 1 in the file, with blank lines and comments included.
    int number;
    std::string text;  // without surrounding blanks
};

// Does not undo quotes, so a line that begins with "table" in quotes opens no table. Lines are
// trimmed beforehand, so the result is never empty.
std::string_view firstWord(std::string_view text) {
    return text.substr(0, text.find_first_of(" \t"));
}

// Reads the lines into the script's commands, expanding each table into one copy of its block
// per row, and gathers every malformed line's message.
class ScriptReader {
public:
    ScriptReader(Script& script, std::string& error) : script_(script), error_(error) {}

    // Each step moves forward, by one line or by a whole table, since readTable returns an index
    // past its header. Errors do not end the loop, so one pass collects the messages of the entire
    // script.
    void read(const std::vector<SourceLine>& lines) {
        for (size_t i = 0; i < lines.size();) {
            const SourceLine& line = lines[i];
            std::string_view first = firstWord(line.text);
            if (first == "table") {
                i = readTable(lines, i);
                continue;
            }
            // These words belong to readTable; meeting one here means there is no open table for
            // it.
            if (first == "row" || first == "end")
                report(line.number, "`" + std::string(first) + "` outside a table", line.text);
            else
                add(line.text, line.number, nullptr);
            ++i;
        }
    }

private:
    struct Row {
        int line;
        std::string text;
        // Once the table has passed its checks there are as many cells as columns, in the same
        // order.
        std::vector<std::string> cells;  // as written, quotes included
    };

    // Parses one line and appends its command. `row` is null for a line outside a table. A
    // malformed line adds no command, but it leaves a message in error_, and that makes
    // Scenario::parse give up the whole script.
    void add(const std::string& text, int line, const Row* row) {
        try {
            Command c = parseLine(text, line, captured_);
            if (row) {
                // Together with Command::line, which stays the block line's own number, this names
                // both places a copied command comes from.
                c.rowLine = row->line;
                c.row = row->text;
            }
            script_.commands.push_back(std::move(c));
        } catch (const LineError& e) {
            if (!row) return report(line, e.message, text);
            // A block line that is wrong for every row is reported once, for the first.
            if (!reportedBlockErrors_.emplace(line, e.message).second) return;
            report(line, e.message + " (in the row at line " + std::to_string(row->line) + ")",
                   text);
        }
    }

    void report(int line, const std::string& message, std::string_view text) {
        // An entry reads "file:3: message" with the offending text indented on the next line.
        // Entries are joined by a line break and the last one has none.
        error_ += (error_.empty() ? "" : "\n") + script_.fileName + ":" + std::to_string(line) +
                  ": " + message + "\n  " + std::string(text);
    }

    // `table COLUMN...`, then `row CELL...` lines, then the block, then `end`. Returns the
    // index of the line after the table.
    size_t readTable(const std::vector<SourceLine>& lines, size_t at) {
        const SourceLine& header = lines[at];
        // Turns false at the first mistake in the table. Reading then goes on to `end`, so that
        // further mistakes are found and the lines after the table are not mistaken for its
        // contents, but nothing is expanded.
        bool sound = true;
        std::vector<std::string> columns;
        try {
            Words words(header.text);
            words.next();  // "table"
            while (std::optional<std::string> column = words.next()) {
                if (!isIdentifier(*column))
                    fail("\"" + *column + "\" cannot name a column (letters, digits and _)");
                // Two columns of one name would share a placeholder, and the second one's cells
                // could never be used.
                if (std::ranges::find(columns, *column) != columns.end())
                    fail("the column " + *column + " is named twice");
                columns.push_back(*column);
            }
            if (columns.empty()) fail("a table names its columns: table name reason");
        } catch (const LineError& e) {
            report(header.number, e.message, header.text);
            sound = false;
        }

        size_t i = at + 1;
        std::vector<Row> rows;
        // Rows must follow the header directly; the first line that is not a row starts the block.
        for (; i < lines.size() && firstWord(lines[i].text) == "row"; ++i) {
            Row row{lines[i].number, lines[i].text, {}};
            try {
                Words words(row.text);
                words.next();  // "row"
                // The quotes stay on, so a cell "Good morning." put into a call is still one JSON
                // text there.
                while (std::optional<std::string> cell = words.nextAsWritten())
                    row.cells.push_back(*cell);
                // Counted only while the table is sound, because a header that failed may have
                // left the list of columns incomplete, and each row would then add a misleading
                // message.
                if (sound && row.cells.size() != columns.size())
                    fail("the row has " + std::to_string(row.cells.size()) +
                         " values for the table's " + std::to_string(columns.size()) + " columns");
                rows.push_back(std::move(row));
            } catch (const LineError& e) {
                report(row.line, e.message, row.text);
                sound = false;
            }
        }

        // Points into `lines`, which outlives this call.
        std::vector<const SourceLine*> block;
        for (; i < lines.size() && firstWord(lines[i].text) != "end"; ++i) {
            std::string_view first = firstWord(lines[i].text);
            if (first == "table" || first == "row") {
                report(lines[i].number,
                       first == "table" ? "tables do not nest; close this one with `end` first"
                                        : "`row` lines come before the table's block",
                       lines[i].text);
                sound = false;
                continue;
            }
            // Checked once on the raw line, before any cell is put in, so braces inside a cell are
            // not taken for placeholders and the message does not repeat for each row.
            std::string unknown = unknownColumn(lines[i].text, columns);
            if (!unknown.empty()) {
                report(lines[i].number, unknown, lines[i].text);
                sound = false;
                continue;
            }
            block.push_back(&lines[i]);
        }
        // Without an `end` the block has taken in the rest of the file. Returning the size ends
        // the loop in read.
        if (i == lines.size()) {
            report(header.number, "the table is not closed with `end`", header.text);
            return i;
        }
        // The messages about empty parts appear only for a sound table, since a refused row would
        // otherwise also cause "no row lines". The expansion goes row by row: rows 1 and 2 with
        // lines a and b give a1, b1, a2, b2.
        if (sound && rows.empty())
            report(header.number, "the table has no `row` lines", header.text);
        else if (sound && block.empty())
            report(header.number, "the table has no lines to run between its rows and `end`",
                   header.text);
        else if (sound)
            for (const Row& row : rows)
                for (const SourceLine* line : block)
                    add(substitute(line->text, columns, row.cells), line->number, &row);
        // Steps over the `end` line.
        return i + 1;
    }

    // "{column}" as it appears in a block line, for every column.
    static std::string substitute(std::string text, const std::vector<std::string>& columns,
                                  const std::vector<std::string>& cells) {
        // Relies on one cell per column. With the column path and the cell /Desk, `expect-active
        // {path} true` becomes `expect-active /Desk true`. The search goes on behind the inserted
        // cell, so a cell that contains its own placeholder does not loop forever.
        for (size_t c = 0; c < columns.size(); ++c) {
            const std::string placeholder = "{" + columns[c] + "}";
            for (size_t at = text.find(placeholder); at != std::string::npos;
                 at = text.find(placeholder, at + cells[c].size()))
                text.replace(at, placeholder.size(), cells[c]);
        }
        return text;
    }

    // A "{name}" in a block line that names no column: a misspelt column would otherwise
    // run as text. Empty when every placeholder is a column.
    static std::string unknownColumn(std::string_view text,
                                     const std::vector<std::string>& columns) {
        // The next search starts one character after the last opening brace, so an inner brace is
        // looked at too: in `{{nam}` the first try is no identifier, the second finds nam.
        for (size_t open = text.find('{'); open != std::string_view::npos;
             open = text.find('{', open + 1)) {
            size_t close = text.find('}', open);
            if (close == std::string_view::npos) break;
            std::string_view name = text.substr(open + 1, close - open - 1);
            // Braces around something that is no identifier are left alone, which lets JSON
            // objects such as {"x": 1} stand in a block.
            if (!isIdentifier(name) || std::ranges::find(columns, name) != columns.end()) continue;
            std::string known;
            for (const std::string& column : columns) known += (known.empty() ? "" : ", ") + column;
            return "{" + std::string(name) + "} names no column of the table (columns: " + known +
                   ")";
        }
        return {};
    }

    Script& script_;
    std::string& error_;
    // Shared by all lines, so a name captured inside a table's block is also known after the
    // table.
    CaptureNames captured_;
    // Pairs of block line number and message already reported.
    std::set<std::pair<int, std::string>> reportedBlockErrors_;
};

}  // namespace
}  // namespace scenario

// Cuts the text into trimmed lines and hands them to ScriptReader. It is all or nothing: a single
// message in `error` means no scenario is returned, and `error` then holds the messages of all the
// bad lines.
std::optional<Scenario> Scenario::parse(std::string_view text, std::string fileName,
                                        std::string& error) {
    auto script = std::make_shared<scenario::Script>();
    script->fileName = std::move(fileName);
    error.clear();
    std::vector<scenario::SourceLine> lines;
    int lineNumber = 0;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        // Counted before blank lines and comments are skipped, so messages give the line number an
        // editor shows.
        ++lineNumber;
        // getline leaves the carriage return of a Windows line ending, which would otherwise stick
        // to the last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string_view trimmed = line;
        while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t'))
            trimmed.remove_prefix(1);
        while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t'))
            trimmed.remove_suffix(1);
        // A # starts a comment only at the front of a line; further in, it is part of the command.
        if (trimmed.empty() || trimmed.front() == '#') continue;
        lines.push_back({lineNumber, std::string(trimmed)});
    }
    scenario::ScriptReader(*script, error).read(lines);
    if (!error.empty()) return std::nullopt;
    return Scenario(std::move(script));
}

std::optional<Scenario> Scenario::load(const std::filesystem::path& file, std::string& error) {
    // Binary mode hands the bytes on unchanged; parse deals with carriage returns itself.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be opened";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file sets the fail bit of `text`, not of `in`, so it passes as a scenario without
    // commands. Only a real read error is caught here.
    if (in.bad()) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    return parse(text.str(), file.string(), error);
}

const std::string& Scenario::fileName() const { return script_->fileName; }
// Counts commands after tables are expanded: three rows over a block of two lines make six.
size_t Scenario::size() const { return script_->commands.size(); }

}  // namespace engine
