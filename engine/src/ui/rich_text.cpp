/*
 * Splits text with colour tags into runs of a single colour, and decodes UTF-8 one code point at a
 * time. For the runs, the source is first cut into text and tag tokens, then tags without a
 * partner are marked literal, and a last pass keeps a stack of colours while it emits the pieces.
 * Runs are views into the caller's text, which must outlive them. Malformed input does not fail:
 * an unreadable tag stays visible as text, and a broken byte sequence becomes the replacement
 * character.
 */
#include "engine/rich_text.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts are needed because std::tolower is undefined for negative values, which bytes of
    // UTF-8 text can be where char is signed.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool startsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

// Rich text also knows the colour names common in UI markup, beyond the engine's own set.
struct NamedColor {
    std::string_view name;
    // Packed as 0xRRGGBB; parseColorValue takes 0xa52a2a apart into 165, 42 and 42.
    uint32_t rgb;
};

constexpr std::array<NamedColor, 12> kMarkupColors{{
    {"aqua", 0x00ffff},
    {"brown", 0xa52a2a},
    {"darkblue", 0x0000a0},
    {"fuchsia", 0xff00ff},
    {"lightblue", 0xadd8e6},
    {"lime", 0x00ff00},
    {"maroon", 0x800000},
    {"navy", 0x000080},
    {"olive", 0x808000},
    {"purple", 0x800080},
    {"silver", 0xc0c0c0},
    {"teal", 0x008080},
}};

// A recognised tag inside the text, or a stretch of plain text.
struct Token {
    enum Kind { Text, Open, Close } kind;
    // Tags keep their range too, so an unpaired one can be shown exactly as typed.
    std::size_t begin, end;  // byte range in the source
    Color color;             // of an Open tag
    bool literal = false;    // a tag without a partner, shown as text
};

constexpr std::string_view kOpenPrefix = "<color=";
constexpr std::string_view kClose = "</color>";

// Tries to read a tag at `pos` (which holds '<'); returns its end, or 0 when there is none.
std::size_t readTag(std::string_view text, std::size_t pos, Token& token) {
    std::string_view rest = text.substr(pos);
    if (startsWithIgnoreCase(rest, kClose)) {
        token = {Token::Close, pos, pos + kClose.size(), {}};
        return token.end;
    }
    if (!startsWithIgnoreCase(rest, kOpenPrefix)) return 0;
    std::size_t valueBegin = kOpenPrefix.size();
    // Stopping at '<' as well keeps an unfinished tag from swallowing the next one: in
    // "<color=<color=red>" the first part stays text and the second is read as a tag.
    std::size_t close = rest.find_first_of("<>", valueBegin);
    if (close == std::string_view::npos || rest[close] != '>') return 0;
    std::string_view value = rest.substr(valueBegin, close - valueBegin);
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    std::optional<Color> color = parseColorValue(value);
    // With an unknown colour the whole tag stays text. Its closing tag then pairs with an
    // enclosing open tag, or becomes literal if there is none.
    if (!color) return 0;
    token = {Token::Open, pos, pos + close + 1, *color};
    return token.end;
}

void tokenize(std::string_view text, std::vector<Token>& tokens) {
    std::size_t textBegin = 0, pos = 0;
    while (pos < text.size()) {
        Token tag{};
        std::size_t tagEnd = text[pos] == '<' ? readTag(text, pos, tag) : 0;
        // A '<' that starts no tag is ordinary text: `pos` moves on while `textBegin` stays, so it
        // joins the current stretch.
        if (tagEnd == 0) {
            ++pos;
            continue;
        }
        if (pos > textBegin) tokens.push_back({Token::Text, textBegin, pos, {}});
        tokens.push_back(tag);
        pos = textBegin = tagEnd;
    }
    if (text.size() > textBegin) tokens.push_back({Token::Text, textBegin, text.size(), {}});
}

// Pairs opening and closing tags like brackets; whatever stays unpaired becomes literal text.
void matchTags(std::vector<Token>& tokens) {
    // Indexes of open tags still waiting for a partner, the innermost last.
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Open) {
            open.push_back(i);
        } else if (tokens[i].kind == Token::Close) {
            if (open.empty())
                tokens[i].literal = true;
            else
                open.pop_back();
        }
    }
    // In "<color=red>a<color=blue>b</color>" the closing tag takes blue, so red is left over here
    // and is shown as text.
    for (std::size_t i : open) tokens[i].literal = true;
}

}  // namespace

std::optional<Color> parseColorValue(std::string_view value) {
    // The engine's own parser goes first, so its meaning wins for a name that both know.
    if (std::optional<Color> color = Color::parse(value)) return color;
    for (const NamedColor& named : kMarkupColors)
        if (equalsIgnoreCase(value, named.name))
            return rgba8(named.rgb >> 16, (named.rgb >> 8) & 0xff, named.rgb & 0xff);
    return std::nullopt;
}

void parseRichText(std::string_view text, Color base, std::vector<RichTextRun>& runs) {
    runs.clear();
    std::vector<Token> tokens;
    tokenize(text, tokens);
    matchTags(tokens);

    std::vector<Color> colors{base};
    for (const Token& token : tokens) {
        if (token.kind == Token::Text || token.literal) {
            Color color = colors.back();
            std::string_view piece = text.substr(token.begin, token.end - token.begin);
            // A literal tag splits text that belongs together: "a</color>b" makes three tokens but
            // one run. The bytes must also touch, since a run is one view; in
            // "a<color=red></color>b" the removed tags lie between, so two runs remain.
            bool continuesLast = !runs.empty() && runs.back().color == color &&
                                 runs.back().text.data() + runs.back().text.size() == piece.data();
            if (continuesLast)
                runs.back().text = std::string_view(runs.back().text.data(),
                                                    runs.back().text.size() + piece.size());
            else
                runs.push_back({piece, color});
        } else if (token.kind == Token::Open) {
            // Fading the base colour fades tagged text as well: a tag alpha of 0.5 on a base of
            // 0.5 gives 0.25. An enclosing tag's alpha has no part in this.
            colors.push_back(token.color.withAlpha(token.color.a * base.a));
        } else {
            // The base colour is never popped, because matchTags leaves a closing tag non-literal
            // only if an open one precedes it.
            colors.pop_back();
        }
    }
}

std::vector<RichTextRun> parseRichText(std::string_view text, Color base) {
    std::vector<RichTextRun> runs;
    parseRichText(text, base, runs);
    return runs;
}

// `pos` must be inside the text. Every call moves it by at least one byte, and an invalid sequence
// costs exactly one, so decoding picks up again at the very next byte.
char32_t decodeUtf8(std::string_view text, std::size_t& pos) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    int length;
    char32_t cp, minimum;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return kReplacementChar;
    }
    // The sequence is cut off by the end of the text; this test keeps the loop below from reading
    // past it.
    if (text.size() - pos < static_cast<std::size_t>(length)) {
        ++pos;
        return kReplacementChar;
    }
    for (int i = 1; i < length; ++i) {
        unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return kReplacementChar;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (next & 0x3F);
    }
    // Refuses code points written with more bytes than they need, such as C0 80 for 0, as well as
    // surrogates and values beyond the Unicode range.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacementChar;
    }
    pos += length;
    return cp;
}

}  // namespace engine
