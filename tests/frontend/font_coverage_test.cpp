// Every character of every text the game holds must be drawn by the game's one font: the texts
// written in the game's sources (string literals under game/) and every string in the scene
// files. A character the font lacks would show as an empty box, in whichever language uses it.
#if STAVROSKA_HAS_FRONTEND
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/frontend/font.h"
#include "engine/rich_text.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A text and where it was found: "file:line" for source literals, "file at /json/pointer" for
// scene strings.
struct FoundText {
    std::string place;
    // The bytes may be malformed UTF-8, because a \x or octal escape puts its byte in as it is.
    // The font test therefore has to expect broken sequences when it decodes this.
    std::string utf8;
};

// The size of the code point picks one to four bytes: the first carries the length mark and the
// highest bits, each later one 0x80 plus six bits. U+4E2D takes the three-byte branch: 0x4E2D >>
// 12 is 4, giving E4, the next six bits are 0x38, giving B8, and the last six are 0x2D, giving AD.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isIdentifierChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The -1 for anything but a hex digit is what ends the digit loop in escape().
int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The one-letter escapes and the characters they stand for.
constexpr std::pair<char, char> kSimpleEscapes[] = {
    {'n', '\n'}, {'t', '\t'}, {'r', '\r'}, {'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'v', '\v'}};

// Pads to at least four digits, so 0x41 becomes U+0041 while 0x1F600 keeps its five. Even eight
// hex digits with the prefix and the terminator take 11 of the 16 bytes.
std::string codePointName(char32_t cp) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
    return name;
}

// Reads the C++ string literals of one source file, with their escapes resolved. Comments and
// character literals are skipped; encoding prefixes (u8, u, U, L) and raw strings
// (R"delimiter(...)delimiter") are understood. Good enough for the game's own sources, which
// use neither trigraphs nor macros that build strings.
class LiteralScanner {
public:
    // Keeps only a view of the source, so the caller's text must outlive the scanner. The position
    // is never reset, so one scanner serves one scan.
    LiteralScanner(std::string_view source, std::string fileName)
        : src_(source), file_(std::move(fileName)) {}

    // Each turn looks at the character at pos_ and consumes one whole comment, one literal or a
    // single character. Comments are tested before quotes, so a quote inside a comment opens
    // nothing, and a // inside a string is swallowed with its string.
    std::vector<FoundText> scan() {
        std::vector<FoundText> found;
        while (pos_ < src_.size()) {
            const char c = src_[pos_];
            if (startsWith("//")) {
                while (pos_ < src_.size() && src_[pos_] != '\n') ++pos_;
            } else if (startsWith("/*")) {
                size_t end = src_.find("*/", pos_ + 2);
                advanceTo(end == std::string_view::npos ? src_.size() : end + 2);
            } else if (c == '\'') {
                // A quote right after a digit separates digits (1'000); otherwise a character.
                if (pos_ > 0 && isDigit(src_[pos_ - 1]))
                    ++pos_;
                else
                    quoted('\'');
            } else if (c == '"') {
                // Taken before the literal is read, since a raw string or a line continuation
                // moves line_ on. The place reported is thus the line where the literal opens.
                const int line = line_;
                std::string text = prefixBeforeQuote().ends_with('R') ? raw() : quoted('"');
                found.push_back({file_ + ":" + std::to_string(line), std::move(text)});
            } else {
                step();
            }
        }
        return found;
    }

private:
    bool startsWith(std::string_view s) const { return src_.substr(pos_).starts_with(s); }

    // Every newline passed must be counted once or later places would be off. Jumps over block
    // comments and raw strings go through here one character at a time for that reason.
    void step() {
        if (src_[pos_] == '\n') ++line_;
        ++pos_;
    }
    void advanceTo(size_t end) {
        while (pos_ < end) step();
    }

    // The identifier glued to the opening quote, such as "u8" or "R".
    std::string_view prefixBeforeQuote() const {
        // Looks backwards because scan() has already stepped over the prefix as ordinary
        // characters by the time it meets the quote. In u8R"x(...)x" this gives u8R, whose final R
        // selects raw().
        size_t start = pos_;
        while (start > 0 && isIdentifierChar(src_[start - 1])) --start;
        return src_.substr(start, pos_ - start);
    }

    // An ordinary literal, from its opening quote past its closing one; returns its text.
    std::string quoted(char quote) {
        std::string text;
        ++pos_;
        // A newline ends an unclosed literal and is left unread, so that step() counts it and a
        // stray quote cannot swallow the following lines.
        while (pos_ < src_.size() && src_[pos_] != quote && src_[pos_] != '\n') {
            if (src_[pos_] == '\\' && pos_ + 1 < src_.size())
                escape(text);
            else
                text += src_[pos_++];
        }
        if (pos_ < src_.size() && src_[pos_] == quote) ++pos_;
        return text;
    }

    // Called with pos_ on a backslash that has at least one character after it; quoted() checks
    // this. Appends what the escape stands for and leaves pos_ just past it, so an escaped quote
    // never reaches the closing test in quoted().
    void escape(std::string& text) {
        ++pos_;  // the backslash
        const char c = src_[pos_++];
        auto hexDigits = [&](int most) {
            char32_t value = 0;
            for (int n = 0; n < most && pos_ < src_.size() && hexValue(src_[pos_]) >= 0; ++n)
                value = value * 16 + static_cast<char32_t>(hexValue(src_[pos_++]));
            // Stops early at the first character that is not a hex digit, so the value may come
            // from fewer digits than asked for, or be 0 from none.
            return value;
        };
        for (auto [letter, meaning] : kSimpleEscapes)
            if (c == letter) {
                text += meaning;
                return;
            }
        if (c == 'x') {
            text += static_cast<char>(hexDigits(2));  // a byte of the encoding
        } else if (c == 'u') {
            appendUtf8(text, hexDigits(4));
        } else if (c == 'U') {
            appendUtf8(text, hexDigits(8));
        } else if (c == '\n') {
            ++line_;                        // a line continuation
        } else if (c >= '0' && c <= '7') {  // octal: up to three digits, a byte
            // The first digit is already consumed, hence the count from 1. For \101 the value goes
            // 1, 8, 65, which is the letter A.
            int value = c - '0';
            for (int n = 1; n < 3 && pos_ < src_.size() && src_[pos_] >= '0' && src_[pos_] <= '7';
                 ++n)
                value = value * 8 + (src_[pos_++] - '0');
            text += static_cast<char>(value);
        } else {
            text += c;  // \\ \" \' \?
        }
    }

    // R"delimiter( ... )delimiter", taken as it stands.
    std::string raw() {
        size_t open = src_.find('(', pos_);
        if (open == std::string_view::npos) {
            advanceTo(src_.size());
            return {};
        }
        // With pos_ on the opening quote, the delimiter is what lies between it and the
        // parenthesis. For R"x(one)" two)x" the closing mark is )x", so the )" in the middle stays
        // part of the text. An empty delimiter gives just )".
        const std::string closing =
            ")" + std::string(src_.substr(pos_ + 1, open - pos_ - 1)) + "\"";
        size_t end = src_.find(closing, open);
        // An unclosed raw string runs to the end of the source. The min below then keeps
        // advanceTo() from stepping beyond it.
        if (end == std::string_view::npos) end = src_.size();
        std::string text(src_.substr(open + 1, end - open - 1));
        advanceTo(std::min(src_.size(), end + closing.size()));
        return text;
    }

    std::string_view src_;
    std::string file_;
    size_t pos_ = 0;
    int line_ = 1;
};

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string, which
// sceneTexts() then reports as invalid JSON.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const fs::path kSourceDir = STAVROSKA_SOURCE_DIR;

// Suffixes include the dot and must match the extension exactly, case included.
std::vector<fs::path> filesUnder(const fs::path& dir, std::initializer_list<const char*> suffixes) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (std::find(suffixes.begin(), suffixes.end(), ext) != suffixes.end())
            files.push_back(entry.path());
    }
    // Directory iteration has no set order; sorting keeps the order of reported characters the
    // same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<FoundText> sourceTexts() {
    std::vector<FoundText> all;
    for (const fs::path& file : filesUnder(kSourceDir / "game", {".cpp", ".h"})) {
        const std::string source = readFile(file);
        // The source is held in a local because the scanner only views it. Places come out
        // relative to the source directory, as in game/ followed by the path and :12.
        auto found = LiteralScanner(source, fs::relative(file, kSourceDir).string()).scan();
        all.insert(all.end(), found.begin(), found.end());
    }
    return all;
}

void collectStrings(const nlohmann::json& value, const std::string& place,
                    const std::string& pointer, std::vector<FoundText>& out) {
    // Walks the value depth first and extends the pointer at each level: in {"a": ["x"]} the x is
    // found at /a/0. Object keys go only into the pointer and are not collected as texts; numbers,
    // booleans and nulls are passed over.
    if (value.is_string()) {
        out.push_back({place + " at " + pointer, value.get<std::string>()});
    } else if (value.is_object()) {
        for (const auto& [key, item] : value.items())
            collectStrings(item, place, pointer + "/" + key, out);
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i)
            collectStrings(value[i], place, pointer + "/" + std::to_string(i), out);
    }
}

std::vector<FoundText> sceneTexts() {
    std::vector<FoundText> all;
    for (const fs::path& file : filesUnder(kSourceDir / "scenes", {".json"})) {
        const std::string place = fs::relative(file, kSourceDir).string();
        // The last argument turns exceptions off, so a parse error gives a discarded value. That
        // file is recorded as a failure and the remaining ones are still read.
        nlohmann::json document = nlohmann::json::parse(readFile(file), nullptr, false);
        if (document.is_discarded()) {
            ADD_FAILURE() << place << " is not valid JSON";
            continue;
        }
        collectStrings(document, place, "", all);
    }
    return all;
}

// In UTF-8 every byte of a character beyond ASCII has its top bit set, so a single such byte is
// enough. The mask works whether char is signed or not.
bool hasNonAscii(const std::vector<FoundText>& texts) {
    return std::any_of(texts.begin(), texts.end(), [](const FoundText& t) {
        return std::any_of(t.utf8.begin(), t.utf8.end(), [](char c) { return c & 0x80; });
    });
}

TEST(LiteralScanner, FindsTheTextsOfStringLiteralsOnly) {
    struct Case {
        const char* source;
        std::vector<std::string> texts;  // as "line:text"
    };
    const Case cases[] = {
        {"f(\"a\"); // \"comment\"\n/* \"block\n */ g(\"b\");", {"1:a", "3:b"}},
        {"char q = '\"'; s = \"x\\\"y\";", {"1:x\"y"}},
        {"int n = 1'000; s = \"after\";", {"1:after"}},
        {"s = \"\\u4E2D\\x41\\101\\n\\\\\";",
         {"1:\xE4\xB8\xAD"
          "AA\n\\"}},
        {"s = u8\"дом\"; t = L\"x\";", {"1:дом", "1:x"}},
        {"s = R\"(a\"b)\";\nt = \"c\";", {"1:a\"b", "2:c"}},
        {"s = u8R\"x(one\n)\" two)x\"; t = \"three\";", {"1:one\n)\" two", "2:three"}},
    };
    for (const Case& c : cases) {
        // The file is named f, so a place reads f:1 and substr(2) leaves the line number.
        SCOPED_TRACE(c.source);
        std::vector<std::string> texts;
        for (const FoundText& t : LiteralScanner(c.source, "f").scan())
            texts.push_back(t.place.substr(2) + ":" + t.utf8);
        EXPECT_EQ(texts, c.texts);
    }
}

TEST(FontCoverage, EveryCharacterOfTheGamesTextsIsInTheFont) {
    FontFace font(findFontFile());
    std::vector<FoundText> texts = sourceTexts();
    std::vector<FoundText> scenes = sceneTexts();
    // A scan that found nothing would pass without checking anything.
    ASSERT_TRUE(hasNonAscii(texts)) << "no text beyond ASCII found in game/";
    ASSERT_TRUE(hasNonAscii(scenes)) << "no text beyond ASCII found in scenes/";
    texts.insert(texts.end(), scenes.begin(), scenes.end());

    std::vector<std::string> missing;
    for (const FoundText& t : texts) {
        for (size_t pos = 0; pos < t.utf8.size();) {
            // decodeUtf8 moves pos past what it read, so start is needed to cut out the
            // character's own bytes and to know how many there were.
            const size_t start = pos;
            const char32_t cp = decodeUtf8(t.utf8, pos);
            if (cp < 0x20 || cp == 0x7F) continue;  // control characters are never drawn
            // A real U+FFFD written in a text takes three bytes, so a replacement character that
            // used up one byte marks a broken sequence. The real one goes on to the font check
            // like any other character.
            if (cp == kReplacementChar && pos - start == 1)
                missing.push_back(t.place + ": malformed UTF-8 in \"" + t.utf8 + "\"");
            else if (!font.covers(cp))
                missing.push_back(t.place + ": " + codePointName(cp) + " '" +
                                  t.utf8.substr(start, pos - start) + "' in \"" + t.utf8 + "\"");
        }
    }
    // Prints at most 20 entries, while the count in the message is of all. A character is listed
    // once for each place it occurs, so the count is of occurrences.
    std::string report;
    for (size_t i = 0; i < missing.size() && i < 20; ++i) report += "\n  " + missing[i];
    EXPECT_TRUE(missing.empty()) << missing.size() << " characters the font " << font.file()
                                 << " does not have, the first:" << report;
}

}  // namespace
}  // namespace engine
#endif
