/*
 * Packs bytes into a zlib stream and unpacks such streams. compress walks the input once, finds
 * repeats through chains of positions with equal hashes, and writes one block of fixed codes
 * through BitWriter. decompress checks the header, has Inflater rebuild the bytes block by block
 * from BitReader, then compares the trailing checksum. Both directions share the length and
 * distance tables and adler32. Output never grows past the caller's maxOutput, and any failure
 * leaves it empty with a message.
 */
#include "image/deflate.h"

#include <array>

#include "engine/png.h"

namespace engine {

// Passing an earlier result as adler continues the sum over further data. Starting from 1, the
// single byte 97 gives a = 98 and b = 98, so 0x00620062.
uint32_t adler32(std::span<const uint8_t> data, uint32_t adler) {
    constexpr uint32_t kMod = 65521;
    uint32_t a = adler & 0xffff, b = adler >> 16;
    // 5552 bytes is the most that can be summed before the 32-bit sums could overflow.
    for (std::size_t i = 0; i < data.size();) {
        std::size_t end = std::min(data.size(), i + 5552);
        for (; i < end; ++i) {
            a += data[i];
            b += a;
        }
        a %= kMod;
        b %= kMod;
    }
    return (b << 16) | a;
}

namespace zlib {
namespace {

// Indexed by length symbol minus 257: the base is the shortest length a symbol covers, and the
// extra bits below are added to it.
constexpr std::array<uint16_t, 29> kLengthBase{3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                               15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                               67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> kLengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> kDistanceBase{
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> kDistanceExtra{0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                 4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// A power of two, so masking with kWindow - 1 wraps a position into the window. It also equals the
// number of values hash3 can return.
constexpr int kWindow = 32768;
constexpr int kMaxMatch = 258;

// ---------------------------------------------------------------- compression

class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    // Deflate packs fields from the least significant bit up.
    void put(uint32_t bits, int count) {
        // At most 7 bits wait here between calls, so a field of up to 25 bits fits the 32-bit
        // buffer.
        buffer_ |= bits << filled_;
        filled_ += count;
        for (; filled_ >= 8; filled_ -= 8, buffer_ >>= 8) out_.push_back(buffer_ & 0xff);
    }
    // Huffman codes are defined most significant bit first, so they go in reversed.
    void putCode(uint32_t code, int length) {
        uint32_t reversed = 0;
        // Code 110 of length 3 is written as 011, so its top bit comes out first.
        for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1) << (length - 1 - i);
        put(reversed, length);
    }
    void flush() {
        // The unused high bits of the last byte are zero.
        if (filled_ > 0) out_.push_back(buffer_ & 0xff);
        buffer_ = 0, filled_ = 0;
    }

private:
    std::vector<uint8_t>& out_;
    uint32_t buffer_ = 0;
    int filled_ = 0;
};

// The ranges and code lengths must match those set up in Inflater::fixed, or the decoder would
// read different symbols. Symbol 65 becomes the 8-bit code 0x71.
void putFixedSymbol(BitWriter& w, int symbol) {
    if (symbol < 144)
        w.putCode(0x30 + symbol, 8);
    else if (symbol < 256)
        w.putCode(0x190 + symbol - 144, 9);
    else if (symbol < 280)
        w.putCode(symbol - 256, 7);
    else
        w.putCode(0xC0 + symbol - 280, 8);
}

// Needs length 3 to 258 and distance 1 to 32768; below that the searches would run off the front
// of the tables. Length 20 picks base 19, so symbol 269 with extra value 1 in 2 bits; distance 100
// picks base 97, so code 13 with extra value 3 in 5 bits.
void putMatch(BitWriter& w, int length, int distance) {
    int code = 28;
    while (kLengthBase[code] > length) --code;
    putFixedSymbol(w, 257 + code);
    w.put(length - kLengthBase[code], kLengthExtra[code]);
    int dcode = 29;
    while (kDistanceBase[dcode] > distance) --dcode;
    w.putCode(dcode, 5);
    w.put(distance - kDistanceBase[dcode], kDistanceExtra[dcode]);
}

// Reads three bytes, so callers check that they exist. Different triples can share a hash, which
// is why compress still compares the bytes.
uint32_t hash3(const uint8_t* p) { return ((p[0] << 10) ^ (p[1] << 5) ^ p[2]) & 0x7fff; }

}  // namespace

std::vector<uint8_t> compress(std::span<const uint8_t> data) {
    // Read as one big-endian number, 0x7801 is a multiple of 31, as the header check in decompress
    // demands.
    std::vector<uint8_t> out{0x78, 0x01};  // deflate, 32 KiB window, no dictionary
    BitWriter w(out);
    w.put(1, 1);  // final block
    w.put(1, 2);  // fixed Huffman codes

    // head gives the newest position for a hash, prev the one before it with the same hash, stored
    // by position modulo the window. -1 ends a chain.
    std::vector<int> head(kWindow, -1), prev(kWindow, -1);
    const int n = static_cast<int>(data.size());
    auto insert = [&](int pos) {
        if (pos + 3 > n) return;
        uint32_t h = hash3(&data[pos]);
        // The old head must be saved as the link before it is overwritten, or the chain would be
        // lost.
        prev[pos & (kWindow - 1)] = head[h];
        head[h] = pos;
    };
    for (int pos = 0; pos < n;) {
        int bestLength = 0, bestDistance = 0;
        if (pos + 3 <= n) {
            int limit = std::min(kMaxMatch, n - pos);
            // pos itself is not inserted yet, so the candidate is always an earlier position and
            // the distance at least 1.
            int candidate = head[hash3(&data[pos])];
            // At most 32 candidates are tried, which bounds the work on repetitive input at the
            // price of sometimes missing a longer match.
            for (int chain = 0; chain < 32 && candidate >= 0 && pos - candidate <= kWindow;
                 ++chain) {
                // The comparison may run past pos into the bytes being matched. "aaaa" becomes one
                // literal and a match of length 3 at distance 1.
                int length = 0;
                while (length < limit && data[candidate + length] == data[pos + length]) ++length;
                // Strictly greater keeps the nearest of equally long matches, whose distance needs
                // no more extra bits.
                if (length > bestLength) {
                    bestLength = length, bestDistance = pos - candidate;
                    if (length == limit) break;
                }
                int next = prev[candidate & (kWindow - 1)];
                if (next >= candidate) break;  // the slot was reused by a newer position
                candidate = next;
            }
        }
        // Lengths below 3 have no code, so those bytes go out as literals.
        if (bestLength >= 3) {
            putMatch(w, bestLength, bestDistance);
            // Positions inside the match are entered too, so later matches can start there.
            for (int i = 0; i < bestLength; ++i) insert(pos + i);
            pos += bestLength;
        } else {
            putFixedSymbol(w, data[pos]);
            insert(pos);
            ++pos;
        }
    }
    // Symbol 256 ends the block; the decoder stops only there.
    putFixedSymbol(w, 256);
    w.flush();
    uint32_t adler = adler32(data);
    // The checksum covers the uncompressed data and goes highest byte first, unlike the bit fields
    // before it.
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back((adler >> shift) & 0xff);
    return out;
}

// ---------------------------------------------------------------- decompression

namespace {

class BitReader {
public:
    explicit BitReader(std::span<const uint8_t> data, std::size_t start)
        : data_(data), pos_(start) {}
    uint32_t bits(int count) {
        // Loads a byte only when needed, so fewer than 8 bits are left over and offset() points
        // just behind the last byte used. When data runs out it returns 0 and sets exhausted_ for
        // good; callers must check the flag, as 0 is also a normal value.
        while (filled_ < count) {
            if (pos_ >= data_.size()) {
                exhausted_ = true;
                return 0;
            }
            buffer_ |= static_cast<uint32_t>(data_[pos_++]) << filled_;
            filled_ += 8;
        }
        uint32_t value = buffer_ & ((1u << count) - 1);
        buffer_ >>= count;
        filled_ -= count;
        return value;
    }
    // Drops only the rest of the current byte.
    void alignToByte() { buffer_ = 0, filled_ = 0; }
    bool exhausted() const { return exhausted_; }
    std::size_t offset() const { return pos_; }
    // Leaves the bit buffer alone, so align to a byte first.
    void skip(std::size_t count) { pos_ += count; }

private:
    std::span<const uint8_t> data_;
    std::size_t pos_;
    uint32_t buffer_ = 0;
    int filled_ = 0;
    bool exhausted_ = false;
};

// A canonical Huffman code as counts of codes per length and the symbols in code order.
struct Huffman {
    std::array<uint16_t, 16> count{};
    std::array<uint16_t, 320> symbol{};
};

// Returns false when the lengths describe more codes than bits allow.
bool buildHuffman(Huffman& h, const uint8_t* lengths, int n) {
    h.count.fill(0);
    for (int i = 0; i < n; ++i) h.count[lengths[i]]++;
    // Length 0 marks an unused symbol, which must not take up a code.
    h.count[0] = 0;
    int left = 1;
    for (int len = 1; len < 16; ++len) {
        // left is the number of codes still free at this length. Two codes of length 1 bring it to
        // 0, and a third to -1. Codes left free at the end are accepted; decodeSymbol returns -1
        // when it meets one.
        left = left * 2 - h.count[len];
        if (left < 0) return false;
    }
    std::array<uint16_t, 16> offsets{};
    for (int len = 1; len < 15; ++len) offsets[len + 1] = offsets[len] + h.count[len];
    // Going through symbols in ascending order within each length gives the canonical order
    // decodeSymbol relies on.
    for (int i = 0; i < n; ++i)
        if (lengths[i] != 0) h.symbol[offsets[lengths[i]]++] = static_cast<uint16_t>(i);
    return true;
}

// Returns the next symbol, or -1 when the bits match no code.
int decodeSymbol(BitReader& r, const Huffman& h) {
    // first is the lowest code of the current length and index the number of symbols with shorter
    // codes. For lengths 1, 2, 2 the codes are 0, 10 and 11: after bits 1, 1 code is 3, first is 2
    // and index is 1, so the result is symbol[2].
    int code = 0, first = 0, index = 0;
    for (int len = 1; len < 16; ++len) {
        code |= static_cast<int>(r.bits(1));
        int count = h.count[len];
        if (code - count < first) return h.symbol[index + (code - first)];
        index += count;
        first = (first + count) << 1;
        code <<= 1;
        if (r.exhausted()) return -1;
    }
    return -1;
}

class Inflater {
public:
    Inflater(std::span<const uint8_t> data, std::size_t maxOutput, std::vector<uint8_t>& out)
        : data_(data), reader_(data, 2), maxOutput_(maxOutput), out_(out) {}

    // Returns an empty string on success, else the problem.
    std::string run() {
        bool last = false;
        while (!last) {
            last = reader_.bits(1) == 1;
            uint32_t type = reader_.bits(2);
            std::string problem = type == 0   ? stored()
                                  : type == 1 ? fixed()
                                  : type == 2 ? dynamic()
                                              : "invalid block type 3";
            if (!problem.empty()) return problem;
            // Once input is exhausted the reader supplies zeros, so a block that seemed to end
            // well is still rejected here.
            if (reader_.exhausted()) return "compressed data ends early";
        }
        return {};
    }
    std::size_t offset() const { return reader_.offset(); }

private:
    std::string stored() {
        reader_.alignToByte();
        std::size_t at = reader_.offset();
        if (data_.size() - at < 4) return "stored block header cut short";
        unsigned length = data_[at] | (data_[at + 1] << 8);
        unsigned check = data_[at + 2] | (data_[at + 3] << 8);
        // The length is stored twice, the second time with all bits inverted.
        if ((length ^ 0xffff) != check) return "stored block length check fails";
        if (data_.size() - at - 4 < length) return "stored block cut short";
        if (out_.size() + length > maxOutput_) return "more data than the image holds";
        out_.insert(out_.end(), data_.begin() + at + 4, data_.begin() + at + 4 + length);
        // The bytes were copied straight from data_, so the reader has to be moved past the header
        // and the data.
        reader_.skip(4 + length);
        return {};
    }

    std::string fixed() {
        std::array<uint8_t, 288> lengths{};
        for (int i = 0; i < 288; ++i) lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
        std::array<uint8_t, 30> distances;
        distances.fill(5);
        buildHuffman(literals_, lengths.data(), 288);
        buildHuffman(distances_, distances.data(), 30);
        return codes();
    }

    std::string dynamic() {
        int literalCount = static_cast<int>(reader_.bits(5)) + 257;
        int distanceCount = static_cast<int>(reader_.bits(5)) + 1;
        int lengthCount = static_cast<int>(reader_.bits(4)) + 4;
        if (literalCount > 286 || distanceCount > 30) return "too many codes in a dynamic block";
        // Lengths of the code-length symbols arrive in this order; those beyond lengthCount stay
        // 0, meaning unused.
        static constexpr uint8_t kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                               11, 4,  12, 3, 13, 2, 14, 1, 15};
        std::array<uint8_t, 320> lengths{};
        for (int i = 0; i < lengthCount; ++i) lengths[kOrder[i]] = reader_.bits(3);
        Huffman lengthCode;
        if (!buildHuffman(lengthCode, lengths.data(), 19)) return "bad code-length code";
        lengths.fill(0);
        // Literal and distance lengths form one continuous sequence, so a repeat may cross from
        // the first group into the second.
        for (int i = 0; i < literalCount + distanceCount;) {
            int symbol = decodeSymbol(reader_, lengthCode);
            if (symbol < 0) return "bad code length";
            if (symbol < 16) {
                lengths[i++] = static_cast<uint8_t>(symbol);
                continue;
            }
            int repeat;
            uint8_t value = 0;
            // Symbol 16 repeats the previous length 3 to 6 times; 17 writes 3 to 10 zeros and 18
            // writes 11 to 138.
            if (symbol == 16) {
                if (i == 0) return "length repeat with nothing to repeat";
                value = lengths[i - 1];
                repeat = 3 + static_cast<int>(reader_.bits(2));
            } else if (symbol == 17) {
                repeat = 3 + static_cast<int>(reader_.bits(3));
            } else {
                repeat = 11 + static_cast<int>(reader_.bits(7));
            }
            // Checked before writing; the total is at most 286 + 30 = 316, which fits the 320
            // entries.
            if (i + repeat > literalCount + distanceCount) return "code lengths overrun";
            while (repeat-- > 0) lengths[i++] = value;
        }
        if (lengths[256] == 0) return "no end-of-block code";
        if (!buildHuffman(literals_, lengths.data(), literalCount) ||
            !buildHuffman(distances_, lengths.data() + literalCount, distanceCount))
            return "over-subscribed code lengths";
        return codes();
    }

    // Decodes with whatever tables fixed() or dynamic() has just built, until the end-of-block
    // symbol.
    std::string codes() {
        for (;;) {
            int symbol = decodeSymbol(reader_, literals_);
            if (symbol < 0) return "bad literal or length code";
            if (symbol < 256) {
                if (out_.size() >= maxOutput_) return "more data than the image holds";
                out_.push_back(static_cast<uint8_t>(symbol));
                continue;
            }
            if (symbol == 256) return {};
            symbol -= 257;
            // The fixed code also defines symbols 286 and 287, which decode but have no entry in
            // the length tables.
            if (symbol >= 29) return "invalid length code";
            std::size_t length = kLengthBase[symbol] + reader_.bits(kLengthExtra[symbol]);
            int dsym = decodeSymbol(reader_, distances_);
            if (dsym < 0 || dsym >= 30) return "bad distance code";
            std::size_t distance = kDistanceBase[dsym] + reader_.bits(kDistanceExtra[dsym]);
            if (distance > out_.size()) return "distance reaches before the start of the data";
            if (out_.size() + length > maxOutput_) return "more data than the image holds";
            // Copies one byte at a time because source and destination may overlap: after "ab",
            // distance 2 and length 5 give "abababa".
            for (std::size_t i = 0; i < length; ++i) out_.push_back(out_[out_.size() - distance]);
            if (reader_.exhausted()) return "compressed data ends early";
        }
    }

    std::span<const uint8_t> data_;
    BitReader reader_;
    std::size_t maxOutput_;
    std::vector<uint8_t>& out_;
    Huffman literals_, distances_;
};

}  // namespace

bool decompress(std::span<const uint8_t> data, std::size_t maxOutput, std::vector<uint8_t>& out,
                std::string& error) {
    out.clear();
    // Two header bytes and four checksum bytes are the least a stream can have.
    if (data.size() < 6) {
        error = "zlib stream too short (" + std::to_string(data.size()) + " bytes)";
        return false;
    }
    // Requires the deflate method in the low four bits, a header divisible by 31 and no preset
    // dictionary.
    if ((data[0] & 0x0f) != 8 || ((data[0] << 8) | data[1]) % 31 != 0 || (data[1] & 0x20)) {
        error = "bad zlib header at byte 0";
        return false;
    }
    Inflater inflater(data, maxOutput, out);
    std::string problem = inflater.run();
    if (!problem.empty()) {
        error = problem + " near byte " + std::to_string(inflater.offset());
        out.clear();
        return false;
    }
    std::size_t at = inflater.offset();
    if (data.size() - at < 4) {
        error = "zlib checksum missing at byte " + std::to_string(at);
        out.clear();
        return false;
    }
    uint32_t stored =
        (uint32_t{data[at]} << 24) | (data[at + 1] << 16) | (data[at + 2] << 8) | data[at + 3];
    // Bytes after the checksum are ignored.
    if (stored != adler32(out)) {
        error = "zlib checksum mismatch at byte " + std::to_string(at);
        out.clear();
        return false;
    }
    return true;
}

}  // namespace zlib
}  // namespace engine
