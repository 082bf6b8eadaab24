// Reads scenario text into commands. Every line is checked here, before anything runs: the
// command and its words, numbers and JSON values, and the component types, fields and methods
// it names.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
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
    std::string message;
};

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

    // The next word, or nothing at the end of the line.
    std::optional<std::string> next() {
        skipBlanks();
        if (rest_.empty()) return std::nullopt;
        if (rest_.front() != '"') {
            size_t end = rest_.find_first_of(" \t");
            std::string word(rest_.substr(0, end));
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
                if (!rest_.empty() && rest_.front() != ' ' && rest_.front() != '\t')
                    fail("expected a blank after the closing quote");
                return word;
            } else {
                word += c;
            }
        }
        fail("a quoted text is not closed");
    }

    std::string need(std::string_view what) {
        std::optional<std::string> word = next();
        if (!word) fail("missing " + std::string(what));
        return *word;
    }

    // Everything left on the line, without surrounding blanks.
    std::string remainder() {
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
    std::string_view rest_;
};

double number(const std::string& word, std::string_view what) {
    double value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
        fail("expected a number for " + std::string(what) + ", got \"" + word + "\"");
    return value;
}

int64_t wholeNumber(const std::string& word, std::string_view what, int64_t min, int64_t max) {
    int64_t value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || value < min || value > max)
        fail("expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
             " for " + std::string(what) + ", got \"" + word + "\"");
    return value;
}

bool choice(const std::string& word, const char* yes, const char* no) {
    if (word == yes) return true;
    if (word == no) return false;
    fail("expected " + std::string(yes) + " or " + no + ", got \"" + word + "\"");
}

std::string path(Words& words) {
    std::string p = words.need("object path");
    if (!p.starts_with("/") || p.size() < 2)
        fail("expected an object path such as /Desk/Lamp, got \"" + p + "\"");
    return p;
}

Json json(const std::string& text, std::string_view what) {
    if (text.empty()) fail("missing " + std::string(what));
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

void readSinceMark(Words& words, Command& c) {
    if (std::optional<std::string> word = words.next()) {
        if (*word != "since-last-mark") fail("unexpected \"" + *word + "\"");
        c.sinceMark = true;
    }
}

void parseCall(Words& words, Command& c) {
    c.name = path(words);
    c.member = member(words, true);
    std::string argument = words.remainder();
    const MethodInfo* method = c.member.type->method(c.member.member);
    if (method->argumentKind.empty() && !argument.empty())
        fail(c.member.member + " takes no argument");
    if (!method->argumentKind.empty() && argument.empty())
        fail(c.member.member + " takes an argument (" + method->argumentKind + ")");
    c.value = argument.empty() ? Json() : json(argument, "the argument");
}

void parseExpect(Words& words, Command& c) {
    c.name = path(words);
    c.member = member(words, false);
    c.op = compareOp(words.need("comparison"));
    c.value = json(words.remainder(), "the expected value");
    if (isOrdering(c.op) && (!c.value.is_number() || !isNumeric(c.member)))
        fail(std::string("ordering comparisons need a number field and a number, not ") +
             c.member.component + "." + c.member.member);
}

void parseStore(Words& words, Command& c) {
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
        if (c.storeType == StoreType::Int)
            c.value = wholeNumber(value, "an int value", INT32_MIN, INT32_MAX);
        else
            c.value = number(value, "a float value");
    } else {
        fail("expected store set, store delete or store clear, got \"" + action + "\"");
    }
    words.expectEnd();
}

void parseExpectStore(Words& words, Command& c) {
    c.name = storeKey(words);
    std::string word = words.need("comparison");
    if (word == "int" || word == "float") {
        c.storeType = word == "int" ? StoreType::Int : StoreType::Float;
        word = words.need("comparison");
    }
    c.op = compareOp(word);
    std::string value = words.need("value");
    if (value == "absent") {
        if (isOrdering(c.op)) fail("absent can only be compared with == or !=");
        c.expectAbsent = true;
    } else {
        c.value = number(value, "the expected value");
    }
    words.expectEnd();
}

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
    CommandKind kind;
};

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
};

Command parseLine(std::string_view text, int line) {
    Words words(text);
    std::string keyword = words.need("command");
    const Keyword* known = nullptr;
    for (const Keyword& k : kKeywords)
        if (keyword == k.word) known = &k;
    if (!known) fail("unknown command \"" + keyword + "\"");

    Command c;
    c.kind = known->kind;
    c.line = line;
    c.text = std::string(text);
    switch (c.kind) {
        case CommandKind::Scene:
            c.name = words.need("scene name");
            break;
        case CommandKind::Frames:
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
            c.name = words.remainder();
            break;
        case CommandKind::Mark:
            break;
        case CommandKind::Press:
        case CommandKind::Hold:
        case CommandKind::Release:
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
            if (!isWritable(c.member))
                fail(c.member.component + "." + c.member.member + " cannot be set");
            c.value = json(words.remainder(), "the value");
            break;
        case CommandKind::Expect:
            parseExpect(words, c);
            break;
        case CommandKind::ExpectActive:
        case CommandKind::ExpectExists:
            c.name = path(words);
            c.flag = choice(words.need("true or false"), "true", "false");
            break;
        case CommandKind::StoreSet:
            parseStore(words, c);
            break;
        case CommandKind::ExpectStore:
            parseExpectStore(words, c);
            break;
        case CommandKind::ExpectSound:
        case CommandKind::ExpectNoSound:
            parseExpectSound(words, c);
            break;
        case CommandKind::ExpectLog:
        case CommandKind::ExpectNoLog:
            c.name = words.need("\"text\"");
            readSinceMark(words, c);
            break;
        default:
            break;
    }
    words.expectEnd();
    return c;
}

}  // namespace
}  // namespace scenario

std::optional<Scenario> Scenario::parse(std::string_view text, std::string fileName,
                                        std::string& error) {
    auto script = std::make_shared<scenario::Script>();
    script->fileName = std::move(fileName);
    error.clear();
    int lineNumber = 0;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string_view trimmed = line;
        while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t'))
            trimmed.remove_prefix(1);
        while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t'))
            trimmed.remove_suffix(1);
        if (trimmed.empty() || trimmed.front() == '#') continue;
        try {
            script->commands.push_back(scenario::parseLine(trimmed, lineNumber));
        } catch (const scenario::LineError& e) {
            error += (error.empty() ? "" : "\n") + script->fileName + ":" +
                     std::to_string(lineNumber) + ": " + e.message + "\n  " + std::string(trimmed);
        }
    }
    if (!error.empty()) return std::nullopt;
    return Scenario(std::move(script));
}

std::optional<Scenario> Scenario::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be opened";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    return parse(text.str(), file.string(), error);
}

const std::string& Scenario::fileName() const { return script_->fileName; }
size_t Scenario::size() const { return script_->commands.size(); }

}  // namespace engine
