// deflate_segment.cpp - segments of a deflate stream: libdeflate deflates
// the data as a whole stream of its own; its blocks are walked to find the
// last one and the exact bit where the stream ends, the last block's final
// bit is cleared and an empty stored block brings it to a byte boundary.
// The walk reads only block headers and codes, never writes out the data,
// so it costs a small part of what deflating took.
#include "panelhost/draw/deflate_segment.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>

namespace panelhost {

namespace {

constexpr std::size_t max_stored_block    = 65535;
constexpr std::size_t stored_block_header = 5; // the header byte, LEN and NLEN
constexpr int         max_code_length     = 15;
constexpr int         max_level           = 12;

// The bits of a deflate stream, lowest bit of each byte first, read
// through a 64-bit buffer that is refilled eight bytes at a time.
class BitReader {
public:
    BitReader(const unsigned char* data, std::size_t size) : data_(data), next_(data), end_(data + size) {}

    uint64_t position() const { return uint64_t(next_ - data_) * 8 - uint64_t(have_); }
    uint64_t size() const { return uint64_t(end_ - data_) * 8; }

    // The next n bits (n at most 32) without taking them; bits past the end read as 0.
    uint32_t peek(int n)
    {
        if (have_ < n) refill();
        return uint32_t(buffer_ & ((uint64_t(1) << n) - 1));
    }

    bool skip(int n)
    {
        if (have_ < n) {
            refill();
            if (have_ < n) return false;
        }
        buffer_ >>= n;
        have_ -= n;
        return true;
    }

    bool take(int n, uint32_t& value)
    {
        value = peek(n);
        return skip(n);
    }

    // To bit `bit` from the start; false past the end.
    bool seek(uint64_t bit)
    {
        if (bit > size()) return false;
        next_   = data_ + bit / 8;
        buffer_ = 0;
        have_   = 0;
        return skip(int(bit % 8));
    }

    bool align() { return seek((position() + 7) & ~uint64_t(7)); }

private:
    void refill()
    {
        if (end_ - next_ >= 8 && std::endian::native == std::endian::little) {
            uint64_t word = 0;
            std::memcpy(&word, next_, sizeof word);
            buffer_ |= word << have_;
            next_ += (63 - have_) / 8;
            have_ |= 56;
            return;
        }
        while (have_ <= 56 && next_ < end_) {
            buffer_ |= uint64_t(*next_++) << have_;
            have_ += 8;
        }
    }

    const unsigned char* data_;
    const unsigned char* next_;
    const unsigned char* end_;
    uint64_t             buffer_ = 0;
    int                  have_   = 0; // bits in buffer_
};

// A canonical Huffman code: codes of up to table_bits bits looked up in a
// table indexed by the next table_bits bits (each entry the symbol and its
// code's length, 0 where no short code begins with them), longer ones
// decoded a bit at a time from the counts of each length.
class HuffmanTable {
public:
    // False for lengths that over-subscribe the code; a code with no
    // symbols at all is kept, and fails where it is used.
    bool build(const uint8_t* lengths, int symbols)
    {
        count_.fill(0);
        for (int s = 0; s < symbols; ++s) ++count_[lengths[s]];
        count_[0] = 0;
        int left  = 1;
        for (int len = 1; len <= max_code_length; ++len) {
            left = 2 * left - count_[len];
            if (left < 0) return false;
        }
        std::array<int, max_code_length + 2> offset{};
        for (int len = 1; len <= max_code_length; ++len) offset[len + 1] = offset[len] + count_[len];
        sorted_.resize(std::size_t(symbols));
        for (int s = 0; s < symbols; ++s)
            if (lengths[s] != 0) sorted_[std::size_t(offset[lengths[s]]++)] = uint16_t(s);
        table_.fill(0);
        uint32_t    code = 0;
        std::size_t at   = 0;
        for (int len = 1; len <= table_bits; ++len) {
            for (int i = 0; i < count_[len]; ++i, ++code) {
                const uint32_t entry = uint32_t(sorted_[at++]) | uint32_t(len) << 16;
                for (uint32_t k = reverse(code, len); k < table_.size(); k += uint32_t(1) << len) table_[k] = entry;
            }
            code <<= 1;
        }
        return true;
    }

    bool decode(BitReader& bits, int& symbol) const
    {
        const uint32_t entry = table_[bits.peek(table_bits)];
        if (entry != 0) {
            symbol = int(entry & 0xFFFF);
            return bits.skip(int(entry >> 16));
        }
        // A long code, read a bit at a time: the codes of each length follow those of the length before.
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= max_code_length; ++len) {
            uint32_t bit = 0;
            if (!bits.take(1, bit)) return false;
            code |= int(bit);
            if (code - count_[len] < first) {
                symbol = sorted_[std::size_t(index + code - first)];
                return true;
            }
            index += count_[len];
            first = (first + count_[len]) << 1;
            code <<= 1;
        }
        return false;
    }

private:
    static constexpr int table_bits = 10;

    static uint32_t reverse(uint32_t code, int len)
    {
        uint32_t reversed = 0;
        for (int i = 0; i < len; ++i) reversed |= ((code >> i) & 1) << (len - 1 - i);
        return reversed;
    }

    std::array<uint32_t, std::size_t(1) << table_bits> table_{};
    std::array<int, max_code_length + 1>               count_{};
    std::vector<uint16_t>                              sorted_; // the symbols by code
};

constexpr int literal_length_symbols = 288;
constexpr int distance_symbols       = 30;
constexpr int end_of_block           = 256;
constexpr int last_length_symbol     = 285;

int length_extra_bits(int symbol)
{
    const int s = symbol - 257;
    return s < 8 || s == 28 ? 0 : (s - 4) / 4;
}

int distance_extra_bits(int symbol) { return symbol < 4 ? 0 : symbol / 2 - 1; }

struct BlockCodes {
    HuffmanTable literals, distances;
};

const BlockCodes& fixed_codes()
{
    static const BlockCodes codes = [] {
        BlockCodes                                  c;
        std::array<uint8_t, literal_length_symbols> literals{};
        for (int s = 0; s < literal_length_symbols; ++s) literals[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        std::array<uint8_t, distance_symbols> distances;
        distances.fill(5);
        c.literals.build(literals.data(), literal_length_symbols);
        c.distances.build(distances.data(), distance_symbols);
        return c;
    }();
    return codes;
}

// The code lengths of a dynamic block, read into codes.
bool read_dynamic_codes(BitReader& bits, BlockCodes& codes)
{
    static constexpr int order[19]     = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    uint32_t             literal_count = 0, distance_count = 0, length_count = 0;
    if (!bits.take(5, literal_count) || !bits.take(5, distance_count) || !bits.take(4, length_count)) return false;
    literal_count += 257;
    distance_count += 1;
    length_count += 4;
    if (literal_count > 286 || distance_count > 30) return false;
    std::array<uint8_t, 19> length_lengths{};
    for (uint32_t i = 0; i < length_count; ++i) {
        uint32_t len = 0;
        if (!bits.take(3, len)) return false;
        length_lengths[order[i]] = uint8_t(len);
    }
    HuffmanTable length_code;
    if (!length_code.build(length_lengths.data(), 19)) return false;
    std::array<uint8_t, 286 + 30> lengths{};
    const uint32_t                total = literal_count + distance_count;
    for (uint32_t i = 0; i < total;) {
        int symbol = 0;
        if (!length_code.decode(bits, symbol)) return false;
        if (symbol < 16) {
            lengths[i++] = uint8_t(symbol);
            continue;
        }
        uint32_t repeat = 0;
        uint8_t  value  = 0;
        if (symbol == 16) {
            if (i == 0 || !bits.take(2, repeat)) return false;
            value = lengths[i - 1];
            repeat += 3;
        } else if (symbol == 17) {
            if (!bits.take(3, repeat)) return false;
            repeat += 3;
        } else {
            if (!bits.take(7, repeat)) return false;
            repeat += 11;
        }
        if (i + repeat > total) return false;
        for (uint32_t k = 0; k < repeat; ++k) lengths[i++] = value;
    }
    if (lengths[end_of_block] == 0) return false;
    return codes.literals.build(lengths.data(), int(literal_count)) &&
           codes.distances.build(lengths.data() + literal_count, int(distance_count));
}

// The codes of a compressed block up to its end-of-block code.
bool walk_codes(BitReader& bits, const BlockCodes& codes)
{
    for (;;) {
        int symbol = 0;
        if (!codes.literals.decode(bits, symbol)) return false;
        if (symbol < end_of_block) continue;
        if (symbol == end_of_block) return true;
        if (symbol > last_length_symbol || !bits.skip(length_extra_bits(symbol))) return false;
        if (!codes.distances.decode(bits, symbol) || symbol >= distance_symbols) return false;
        if (!bits.skip(distance_extra_bits(symbol))) return false;
    }
}

struct CompressorRelease {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// This thread's compressor for the level, made on first use.
libdeflate_compressor* compressor(int level)
{
    thread_local std::array<std::unique_ptr<libdeflate_compressor, CompressorRelease>, max_level + 1> compressors;
    auto& c = compressors[std::size_t(std::clamp(level, 0, max_level))];
    if (c == nullptr) c.reset(libdeflate_alloc_compressor(std::clamp(level, 0, max_level)));
    return c.get();
}

void store(const unsigned char* data, std::size_t size, std::string& out)
{
    out.clear();
    for (std::size_t at = 0; at < size; at += max_stored_block) {
        const std::size_t   len                         = std::min(max_stored_block, size - at);
        const unsigned char header[stored_block_header] = {0, // not the last, stored; the rest of the byte skipped
                                                           uint8_t(len), uint8_t(len >> 8), uint8_t(~len),
                                                           uint8_t(~len >> 8)};
        out.append(reinterpret_cast<const char*>(header), sizeof header);
        out.append(reinterpret_cast<const char*>(data + at), len);
    }
}

// The stream up to its end, its last block made not the last, then an
// empty stored block that ends on a byte boundary.
void splice(const unsigned char* stream, const DeflateEnd& end, std::string& out)
{
    out.assign(reinterpret_cast<const char*>(stream), std::size_t((end.end_bit + 7) / 8));
    out[std::size_t(end.final_header_bit >> 3)] &= char(~(1u << (end.final_header_bit & 7)));
    const int used = int(end.end_bit & 7); // bits of the last byte that belong to the stream
    if (used != 0) out.back() &= char((1u << used) - 1);
    // The stored block's three header bits (all 0) fit in the last byte's
    // rest where at least three bits are left; else they take a byte of their own.
    if (used == 0 || used > 8 - 3) out.push_back('\0');
    out.append("\x00\x00\xFF\xFF", 4); // LEN 0 and its complement
}

} // namespace

bool find_deflate_end(const unsigned char* data, std::size_t size, DeflateEnd& end)
{
    BitReader  bits(data, size);
    BlockCodes dynamic;
    for (;;) {
        const uint64_t header = bits.position();
        uint32_t       final = 0, type = 0;
        if (!bits.take(1, final) || !bits.take(2, type)) return false;
        if (type == 0) {
            uint32_t len = 0, complement = 0;
            if (!bits.align() || !bits.take(16, len) || !bits.take(16, complement) || len != (~complement & 0xFFFF))
                return false;
            if (!bits.seek(bits.position() + uint64_t(len) * 8)) return false;
        } else if (type == 1) {
            if (!walk_codes(bits, fixed_codes())) return false;
        } else if (type == 2) {
            if (!read_dynamic_codes(bits, dynamic) || !walk_codes(bits, dynamic)) return false;
        } else {
            return false;
        }
        if (final != 0) {
            end.final_header_bit = header;
            end.end_bit          = bits.position();
            return true;
        }
    }
}

std::size_t deflate_segment_bound(std::size_t size)
{
    // Stored: a header for each block; deflated, kept only where smaller
    // than the data, with at most five bytes of the closing stored block.
    return size + stored_block_header * (size / max_stored_block + 1);
}

void deflate_segment(const unsigned char* data, std::size_t size, int level, DeflateSegment& segment)
{
    segment.raw_size         = size;
    segment.adler            = uint32_t(libdeflate_adler32(1, data, size));
    libdeflate_compressor* c = size > 0 ? compressor(level) : nullptr;
    if (c != nullptr) {
        thread_local std::vector<unsigned char> deflated;
        deflated.resize(libdeflate_deflate_compress_bound(c, size));
        const std::size_t made = libdeflate_deflate_compress(c, data, size, deflated.data(), deflated.size());
        DeflateEnd        end;
        if (made > 0 && made < size && find_deflate_end(deflated.data(), made, end)) {
            splice(deflated.data(), end, segment.bytes);
            return;
        }
    }
    store(data, size, segment.bytes);
}

bool zlib_compress(const unsigned char* data, std::size_t size, int level, std::string& out)
{
    libdeflate_compressor* c = compressor(level);
    if (c == nullptr) return false;
    out.resize(libdeflate_zlib_compress_bound(c, size));
    const std::size_t made = libdeflate_zlib_compress(c, data, size, out.data(), out.size());
    out.resize(made);
    return made > 0;
}

void append_zlib_stream(const std::vector<const DeflateSegment*>& segments, bool small, std::string& out)
{
    // Deflate with a 32 KiB window; the check bits make the pair a multiple of 31.
    out.push_back('\x78');
    out.push_back(small ? '\xDA' : '\x01');
    uLong adler = 1;
    for (const DeflateSegment* s : segments) {
        out += s->bytes;
        adler = adler32_combine(adler, s->adler, z_off_t(s->raw_size));
    }
    out.append("\x01\x00\x00\xFF\xFF", 5); // the last block: stored, empty
    for (const int shift : {24, 16, 8, 0}) out.push_back(char(uint8_t(adler >> shift)));
}

} // namespace panelhost
