// Segments of a deflate stream: any data, deflated on its own in pieces and
// joined into one zlib stream, inflates with zlib to the pieces one after
// another; the end of a stream is found as zlib's own encoder left it,
// whichever kind of block ends it, and a stream cut short has no end.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "panelhost/draw/deflate_segment.h"

namespace {

using panelhost::DeflateSegment;

// Bytes of each kind a picture's rows hold, and some they never do.
std::string sample(const std::string& kind, std::size_t size)
{
    std::mt19937 noise(11);
    std::string  data(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        if (kind == "noise") data[i] = char(noise());
        else if (kind == "flat") data[i] = char(i % 3 == 0 ? 40 : 42);
        else if (kind == "runs") data[i] = char(i / 700 % 5 * 50 + (noise() % 9 == 0));
        else data[i] = "a needle over a dial, "[i % 22];
    }
    return data;
}

std::string inflated(const std::string& zlib_stream, std::size_t expected_size)
{
    std::string out(expected_size + 1, '\0');
    uLongf      size   = uLongf(out.size());
    const int   status = uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                                    reinterpret_cast<const Bytef*>(zlib_stream.data()), uLong(zlib_stream.size()));
    if (status != Z_OK) return "zlib: " + std::to_string(status);
    out.resize(size);
    return out;
}

TEST(deflate_segment, pieces_joined_into_one_stream_inflate_to_the_data_in_order)
{
    const struct {
        const char* kind;
        std::size_t size;
        int         level;
        // clang-format off
    } pieces[] = {
        {"flat",  49000,  1}, {"noise", 3000,   1}, {"text",  0,      1},
        {"runs",  200000, 1}, {"noise", 70000,  1}, {"text",  17,     12},
        {"flat",  1,      1}, {"runs",  90000,  12},{"text",  65535,  0},
    };
    // clang-format on
    std::vector<DeflateSegment> segments(std::size(pieces));
    std::vector<std::string>    data;
    for (std::size_t i = 0; i < std::size(pieces); ++i) {
        data.push_back(sample(pieces[i].kind, pieces[i].size));
        panelhost::deflate_segment(reinterpret_cast<const unsigned char*>(data[i].data()), data[i].size(),
                                   pieces[i].level, segments[i]);
        EXPECT_LE(segments[i].bytes.size(), panelhost::deflate_segment_bound(data[i].size())) << "piece " << i;
        EXPECT_EQ(segments[i].raw_size, data[i].size());
        std::string alone;
        panelhost::append_zlib_stream({&segments[i]}, false, alone);
        EXPECT_TRUE(inflated(alone, data[i].size()) == data[i]) << "piece " << i;
    }
    // All of them, twice over: a piece follows any other.
    std::string expected;
    for (const std::string& d : data) expected += d;
    std::vector<const DeflateSegment*> all;
    for (int round = 0; round < 2; ++round)
        for (const DeflateSegment& s : segments) all.push_back(&s);
    std::string stream;
    panelhost::append_zlib_stream(all, true, stream);
    EXPECT_TRUE(inflated(stream, 2 * expected.size()) == expected + expected);
    EXPECT_LT(segments[0].bytes.size(), 49000u / 20) << "flat rows compress";
}

// zlib's raw deflate of the data with the strategy: fixed codes, dynamic
// ones, stored blocks (level 0), and many blocks for much data.
std::string zlib_deflated(const std::string& data, int level, int strategy)
{
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy), Z_OK);
    std::string out(deflateBound(&z, uLong(data.size())), '\0');
    z.next_in   = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in  = uInt(data.size());
    z.next_out  = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

TEST(deflate_segment, the_end_of_a_stream_is_found_whatever_block_ends_it)
{
    const struct {
        const char* name;
        std::string data;
        int         level, strategy;
    } cases[] = {
        {"fixed codes", sample("text", 5000), 6, Z_FIXED},
        {"dynamic codes", sample("runs", 30000), 6, Z_DEFAULT_STRATEGY},
        {"stored", sample("noise", 100000), 0, Z_DEFAULT_STRATEGY},
        {"many blocks", sample("noise", 400000), 9, Z_HUFFMAN_ONLY},
        {"nothing", "", 6, Z_DEFAULT_STRATEGY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string     stream = zlib_deflated(c.data, c.level, c.strategy);
        const auto*           bytes  = reinterpret_cast<const unsigned char*>(stream.data());
        panelhost::DeflateEnd end;
        ASSERT_TRUE(panelhost::find_deflate_end(bytes, stream.size(), end));
        EXPECT_GT(end.end_bit, 8 * (stream.size() - 1)) << "the stream ends in its last byte";
        EXPECT_LE(end.end_bit, 8 * stream.size());
        EXPECT_LT(end.final_header_bit, end.end_bit);
        EXPECT_EQ(bytes[end.final_header_bit / 8] >> (end.final_header_bit % 8) & 1, 1) << "the final bit is set";
        EXPECT_FALSE(panelhost::find_deflate_end(bytes, stream.size() - 1, end)) << "cut short";
    }
}

} // namespace
