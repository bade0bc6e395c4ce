// The built qlm_attdir module driven through `panelhost probe`, as a panel
// would drive it: a smoke test that the module file carries the chain its
// records describe and that its gauge callback, element callbacks, named
// variable and failure lists work through the host, also on values that are
// not numbers or beyond any range. The rules themselves are pinned by the
// direct tests (records_test.cpp, update_test.cpp).
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tests/attdir/chain_table.h"
#include "tests/support/probe_runner.h"

namespace {

using panelhost::Json;
using Positions = std::vector<uint32_t>;

test_support::Result probe(const std::string& script)
{
    test_support::Result run =
        test_support::run_panelhost({"probe", test_support::module_file("qlm_attdir")}, {.script = script});
    for (const std::string& line : run.unreadable) ADD_FAILURE() << "not JSON: " << line;
    return run;
}

const Json& element(const Json& print, uint32_t pos) { return print["elements"][pos]; }

Positions visible(const Json& print)
{
    Positions   out;
    const Json& elements = print["elements"];
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (!elements[i]["hidden"].boolean) out.push_back(uint32_t(elements[i]["pos"].number));
    return out;
}

// The positions first .. last, and `more`, in order.
Positions run_of(uint32_t first, uint32_t last, std::initializer_list<uint32_t> more = {})
{
    std::set<uint32_t> all(more);
    for (uint32_t p = first; p <= last; ++p) all.insert(p);
    return Positions(all.begin(), all.end());
}

TEST(attdir_probe, built_module_carries_the_chain_and_runs_it_through_the_host)
{
    {
        SCOPED_TRACE("unpowered and unlit: the chain as built, the unlit copy with its flags and shutter");
        const test_support::Result run = probe("set 773 0\nset 10 0\nupdate attdir\nprint attdir\n");
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.lines.size(), 1u);
        const Json& print = run.lines[0];
        EXPECT_EQ(print["gauge"].string, "attdir");
        ASSERT_EQ(print["elements"].size(), std::size(attdir_test::as_built));
        for (uint32_t pos = 0; pos < std::size(attdir_test::as_built); ++pos) {
            SCOPED_TRACE("position " + std::to_string(pos));
            const Json&    e     = element(print, pos);
            const uint32_t flags = uint32_t(e["flags"].number);
            EXPECT_EQ(e["pos"].number, pos);
            EXPECT_EQ(e["kind"].string, attdir_test::as_built[pos].kind_name);
            // The update logic moves only the hidden bit.
            EXPECT_EQ(flags & ~IMAGE_HIDDEN, attdir_test::as_built[pos].flags & ~IMAGE_HIDDEN);
            EXPECT_EQ(e["hidden"].boolean, (flags & IMAGE_HIDDEN) != 0);
        }
        EXPECT_EQ(visible(print), run_of(2, 9, {0, 11, 12, 13, 14, 15, 16}));
        EXPECT_TRUE(print["events"].array.empty());
    }
    {
        SCOPED_TRACE("powered and lit under the GS word, 90 m above the ground, another gauge's 400 ft set");
        const test_support::Result run = probe(
            "set 773 1\nset 10 1\nset 279 0\nset 285 1\nset 278 0\nset 282 0\nset 44 0\n"
            "set 73 100.9\nset 2 2560\nset 78 50\nset 80 -20\n"
            "update attdir\nnamed radalt_adi 400\nupdate attdir\nprint attdir\nfail 20 on\nprint attdir\n");
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.lines.size(), 2u);
        const Json& print = run.lines[0];
        // The lit copy with its GS and GYRO/COMPUTER flags; the DH lamp lit
        // (295 ft below the 400 ft set); the unlit copy hidden whole.
        EXPECT_EQ(visible(print), run_of(17, 25, {0, 1, 28, 29, 31, 32}));
        // The sphere holds the pitch at 43 degrees and takes the bank.
        const Json& sphere = element(print, 24)["values"];
        ASSERT_EQ(sphere.size(), 3u);
        EXPECT_EQ(sphere[1].number, 43.0);
        EXPECT_EQ(sphere[2].number, -20.0);
        // The tape: 90 m on its scale, never sideways.
        const Json& tape = element(print, 20)["values"];
        ASSERT_EQ(tape.size(), 2u);
        EXPECT_EQ(tape[0].number, 1.0);
        EXPECT_EQ(tape[1].number, 27.43200000000003);
        // The supply failed: the lamp zeroed, the pointers and the tape frozen, the sphere untouched.
        const Json& failed = run.lines[1];
        EXPECT_EQ(element(failed, 1)["failure"].string, "zero");
        EXPECT_EQ(element(failed, 17)["failure"].string, "freeze");
        EXPECT_EQ(element(failed, 20)["failure"].string, "freeze");
        EXPECT_EQ(element(failed, 24)["failure"].string, "none");
    }
    {
        SCOPED_TRACE("radalt_adi is published from install to removal only");
        for (const char* script : {"named radalt_adi 200\n", "update attdir\nremove attdir\nnamed radalt_adi 200\n"}) {
            const test_support::Result run = probe(script);
            EXPECT_NE(run.status, 0) << script;
            EXPECT_NE(run.err.find("radalt_adi"), std::string::npos) << run.err;
        }
    }
    {
        SCOPED_TRACE("values that are not numbers or beyond any range stay defined");
        const test_support::Result run = probe(
            "set 773 1\nset 10 0\nset 44 nan\nset 73 -inf\nset 2 inf\nset 78 nan\nset 80 1e308\n"
            "set 40 -1e308\nset 41 inf\nset 69 nan\nset 279 4294967295\nupdate attdir\nprint attdir\n"
            "set 279 0\nset 44 4294967297\nupdate attdir\nprint attdir\n"
            "set 10 nan\nset 773 nan\nupdate attdir\nprint attdir\n");
        ASSERT_EQ(run.status, 0) << run.err;
        ASSERT_EQ(run.lines.size(), 3u);
        // -inf m less +inf: held at -2147483648 - 8388607, then at the 32-bit end.
        EXPECT_EQ(element(run.lines[0], 5)["values"][1].number, -654553015.9104007);
        EXPECT_EQ(visible(run.lines[0]), run_of(2, 9, {0, 11, 12, 13, 14, 15, 16})); // the full word
        // 4294967297 is not 1: the GS flag stays out.
        EXPECT_TRUE(element(run.lines[1], 12)["hidden"].boolean);
        // Not-a-number power and lighting: unpowered, lit copy.
        EXPECT_EQ(visible(run.lines[2]), run_of(17, 25, {0, 27, 28, 29, 30, 31, 32}));
    }
}

} // namespace
