// deflate_segment.h - bytes deflated on their own (libdeflate) as one piece
// of a longer deflate stream, so that a PNG's rows can be deflated band by
// band and a band that shows what it showed in the previous picture keeps
// its compressed bytes as they are.
//
// A segment references nothing before it and ends on a byte boundary after
// a block that is not the last (the empty stored block that zlib's full
// flush writes), so that segments stand one after another in any
// combination; append_zlib_stream closes them with an empty final block.
//
//     DeflateSegment band;
//     deflate_segment(rows, size, 1, band);
//     append_zlib_stream({&band, ...}, idat_bytes);
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace panelhost {

struct DeflateSegment {
    // clang-format off
    std::string bytes;        // the deflated blocks, none of them the last
    uint32_t adler = 1;       // Adler-32 of the bytes before deflating
    std::size_t raw_size = 0; // how many bytes those were
    // clang-format on
};

// The data deflated by libdeflate at `level` (0 to 12; 1 the fastest that
// compresses) as a segment, replacing `segment`. Where the deflated bytes
// would not be smaller, the data are stored as they are.
void deflate_segment(const unsigned char* data, std::size_t size, int level, DeflateSegment& segment);

// The most bytes that deflate_segment makes of `size` bytes, whatever they are.
std::size_t deflate_segment_bound(std::size_t size);

// Where a whole raw deflate stream's last block starts and where the
// stream ends, in bits from its first byte (bit 0 the lowest of byte 0).
struct DeflateEnd {
    uint64_t final_header_bit = 0;
    uint64_t end_bit          = 0;
};

// Walks the blocks of a raw deflate stream to its end; false where the
// bytes do not hold one whole, well-formed stream (its matches' distances
// are not checked against the data before them).
bool find_deflate_end(const unsigned char* data, std::size_t size, DeflateEnd& end);

// The data as one whole zlib stream made by libdeflate at `level`, replacing
// `out`; false where it cannot be made.
bool zlib_compress(const unsigned char* data, std::size_t size, int level, std::string& out);

// The segments, in order, as one zlib stream (header, the segments, an
// empty final block, the Adler-32 of everything), appended to out. `small`
// marks the header as written by the slowest level.
void append_zlib_stream(const std::vector<const DeflateSegment*>& segments, bool small, std::string& out);

} // namespace panelhost
