// fuzz_reporting_file - libFuzzer harness for the kvx.dat reader.
//
// Each input is the whole file. After the load the tables must keep their
// shape whatever the file held: last_airfield in -1..99, every loaded
// airfield with last_point in -1..49, and every code and name slot
// NUL-terminated within its 20 bytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kvx/reporting_file.h"

namespace {

void require(bool condition, const char* what)
{
    if (condition) return;
    std::fprintf(stderr, "fuzz_reporting_file: broken invariant: %s\n", what);
    std::abort();
}

bool terminated(const char* slot) { return std::memchr(slot, '\0', kvx::slot_size) != nullptr; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // fmemopen wants a buffer of at least one byte; an empty file is one
    // opened on a byte of which nothing is readable.
    static const char empty = '\0';
    std::FILE*        file =
        size == 0 ? fmemopen(const_cast<char*>(&empty), 1, "r") : fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (file != nullptr && size == 0) std::fgetc(file); // consume the byte: at the end
    kvx::load_reporting_points_from(file);
    if (file != nullptr) std::fclose(file);

    require(!kvx::load_pending, "the load leaves nothing pending");
    require(kvx::last_airfield >= -1 && kvx::last_airfield <= kvx::max_airfields - 1, "last_airfield in -1..99");
    for (int a = 0; a < kvx::max_airfields; ++a) {
        require(terminated(kvx::airfield_code[a]), "airfield code NUL-terminated");
        if (a <= kvx::last_airfield)
            require(kvx::last_point[a] >= -1 && kvx::last_point[a] <= kvx::max_points - 1, "last_point in -1..49");
        for (int p = 0; p < kvx::max_points; ++p)
            require(terminated(kvx::point_name[a][p]), "point name NUL-terminated");
    }
    return 0;
}
