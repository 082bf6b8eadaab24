/*
 * Turns a preference table into checksummed text and back. Writing puts the header first, then one
 * line for each entry in key order, then the CRC of all the text so far. Reading runs a single-use
 * Parser, whose methods share one position and one line counter that nextLine advances. Entries
 * gather in the parser's own table and are handed out only once the checksum has matched, so a
 * caller gets the full table or an error, but no partial result.
 */
#include "preferences/preferences_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/checksum.h"

namespace engine {
namespace {

constexpr std::string_view kIntType = "int";
constexpr std::string_view kFloatType = "float";
constexpr std::string_view kChecksumPrefix = "crc32 ";

std::string_view typeWord(const PreferenceValue& value) {
    return std::holds_alternative<int32_t>(value) ? kIntType : kFloatType;
}

// Floats use std::to_chars' shortest form, which reads back to the same bits and does not depend
// on the locale's decimal separator.
void appendValueText(std::string& out, const PreferenceValue& value) {
    // 32 characters hold the longest output: -2147483648 takes 11 and the shortest form of a float
    // stays under 20. This is why the error code of to_chars is not looked at.
    char buffer[32];
    std::to_chars_result result =
        std::visit([&](auto v) { return std::to_chars(buffer, buffer + sizeof buffer, v); }, value);
    out.append(buffer, result.ptr);
}

std::string hex8(uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08x", value);
    return buffer;
}

// Parses the whole of `text` as a number of type T; false on any leftover character.
template <typename T, typename... Base>
bool parseNumber(std::string_view text, T& out, Base... base) {
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that does not fit, so "12x" yields 12 and only the
    // pointer test rejects it. Empty text and out-of-range numbers fail through ec instead.
    std::from_chars_result result = std::from_chars(text.data(), end, out, base...);
    return result.ec == std::errc() && result.ptr == end;
}

// Quotes file text in a message without letting control bytes or an overlong line through.
std::string printable(std::string_view text) {
    constexpr size_t kMaxShown = 60;
    std::string out;
    for (char c : text.substr(0, kMaxShown)) {
        unsigned char u = static_cast<unsigned char>(c);
        out += (u >= 0x20 && u < 0x7F) ? c : '?';
    }
    if (text.size() > kMaxShown) out += "...";
    return out;
}

// Walks the text line by line and stops at the first fault, which it records with its line.
class Parser {
public:
    Parser(std::string_view text, std::string_view fileName) : text_(text), fileName_(fileName) {}

    ParsedPreferences run() {
        ParsedPreferences result;
        if (parseAll()) {
            result.values = std::move(values_);
        } else {
            result.error = std::move(error_);
        }
        return result;
    }

private:
    bool parseAll() {
        std::string_view line;
        if (!nextLine(line)) return fail("the file is empty or its first line is cut off");
        if (line != kPreferencesHeader) {
            return fail("expected the header \"" + std::string(kPreferencesHeader) +
                        "\", found \"" + printable(line) + "\"");
        }
        while (true) {
            // Kept before nextLine moves pos_, because the checksum covers exactly the bytes ahead
            // of its own line.
            size_t lineStart = pos_;
            if (lineStart == text_.size()) {
                ++lineNumber_;
                return fail("the checksum line is missing (file cut short?)");
            }
            if (!nextLine(line)) return fail("the line is cut off (file cut short?)");
            // Tested before parseEntry, which would refuse the line because "crc32" is not a value
            // type.
            if (line.starts_with(kChecksumPrefix)) return checkChecksum(line, lineStart);
            if (!parseEntry(line)) return false;
        }
    }

    bool nextLine(std::string_view& line) {
        // Counted before the search, so that a failure names the line that is cut off.
        ++lineNumber_;
        size_t newline = text_.find('\n', pos_);
        // A last line without its newline counts as cut off even when its text looks complete, so
        // losing just the final byte of the file is noticed.
        if (newline == std::string_view::npos) return false;
        line = text_.substr(pos_, newline - pos_);
        pos_ = newline + 1;
        return true;
    }

    bool checkChecksum(std::string_view line, size_t lineStart) {
        std::string_view digits = line.substr(kChecksumPrefix.size());
        uint32_t stored = 0;
        // The length test rejects short forms such as "1f", and eight hexadecimal digits cannot
        // overflow 32 bits.
        if (digits.size() != 8 || !parseNumber(digits, stored, 16)) {
            return fail("the checksum is not 8 hexadecimal digits: \"" + printable(line) + "\"");
        }
        // The same range that formatPreferences sums: header and entries with their newlines.
        uint32_t actual = crc32(text_.substr(0, lineStart));
        if (stored != actual) {
            return fail("checksum mismatch (the file says " + hex8(stored) +
                        ", its content gives " + hex8(actual) + ")");
        }
        if (pos_ != text_.size()) {
            ++lineNumber_;
            return fail("unexpected text after the checksum line");
        }
        return true;
    }

    // Parses "<type> <key> <value>", separated by single spaces.
    bool parseEntry(std::string_view line) {
        size_t firstSpace = line.find(' ');
        size_t secondSpace =
            firstSpace == std::string_view::npos ? firstSpace : line.find(' ', firstSpace + 1);
        if (secondSpace == std::string_view::npos) {
            return fail("expected \"<type> <key> <value>\", found \"" + printable(line) + "\"");
        }
        // For "int volume 80" the spaces are at 3 and 10, so the key is the 6 characters from 4
        // and the value starts at 11. A doubled space after the type gives an empty key, which
        // isValidKey refuses.
        std::string_view type = line.substr(0, firstSpace);
        std::string_view key = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        std::string_view valueText = line.substr(secondSpace + 1);
        if (!PreferencesStore::isValidKey(key))
            return fail("invalid key \"" + printable(key) + "\"");
        // The key has passed isValidKey by now, so messages from here on can quote it without
        // printable.
        if (values_.contains(key))
            return fail("the key \"" + std::string(key) + "\" appears twice");

        PreferenceValue value;
        if (type == kIntType) {
            int32_t i = 0;
            if (!parseNumber(valueText, i)) return badValue(type, key, valueText);
            value = i;
        } else if (type == kFloatType) {
            float f = 0;
            // from_chars also accepts "inf" and "nan"; these are refused here just as setFloat
            // refuses them.
            if (!parseNumber(valueText, f) || !std::isfinite(f)) {
                return badValue(type, key, valueText);
            }
            value = f;
        } else {
            return fail("unknown value type \"" + printable(type) + "\"");
        }
        values_.emplace(std::string(key), value);
        return true;
    }

    bool badValue(std::string_view type, std::string_view key, std::string_view valueText) {
        return fail("bad " + std::string(type) + " value \"" + printable(valueText) +
                    "\" for the key \"" + std::string(key) + "\"");
    }

    bool fail(const std::string& what) {
        error_ = std::string(fileName_) + ", line " + std::to_string(lineNumber_) + ": " + what;
        return false;
    }

    // Both views only borrow their text, which must outlive the parser.
    std::string_view text_;
    std::string_view fileName_;
    size_t pos_ = 0;
    int lineNumber_ = 0;
    PreferenceMap values_;
    std::string error_;
};

}  // namespace

std::string formatPreferences(const PreferenceMap& values) {
    std::vector<const PreferenceMap::value_type*> sorted;
    sorted.reserve(values.size());
    // Pointers avoid copying the entries and stay valid because the map is not changed while they
    // are in use.
    for (const auto& entry : values) sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });

    std::string out(kPreferencesHeader);
    out += '\n';
    for (const auto* entry : sorted) {
        out += typeWord(entry->second);
        out += ' ';
        out += entry->first;
        out += ' ';
        appendValueText(out, entry->second);
        out += '\n';
    }
    // Taken before the checksum line is appended, since that line is not part of the sum.
    uint32_t checksum = crc32(out);
    out += kChecksumPrefix;
    out += hex8(checksum);
    out += '\n';
    return out;
}

ParsedPreferences parsePreferences(std::string_view text, std::string_view fileName) {
    return Parser(text, fileName).run();
}

}  // namespace engine
