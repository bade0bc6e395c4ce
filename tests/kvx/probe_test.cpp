// The built KVX module driven through `panelhost probe`, as a panel would
// drive it: a smoke test that the module file reads kvx.dat from its
// working folder, that its buttons take the host's clicks, and that the
// three gauges show their texts through the host's buffers. The rules
// themselves are pinned by the direct tests (gauges_test.cpp and the
// reader's and the navigation's tests).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/probe_runner.h"

namespace {

using panelhost::Json;

// The texts of the string elements of one printed gauge, in drawing order.
std::vector<std::string> texts(const Json& print)
{
    std::vector<std::string> out;
    for (const auto& e : print["elements"].array)
        if (e["kind"].string == "string") out.push_back(e["text"].string);
    return out;
}

using Texts = std::vector<std::string>;

TEST(kvx_probe, built_module_reads_the_file_takes_clicks_and_shows_its_texts)
{
    test_support::TempFolder folder("kvx_probe");
    folder.write("kvx.dat", "A:EDDF\nP1\n50.0\n-8.0\nP2\n50.1\n-8.0\nP3\n50.2\n-8.0\nA:EDFE\nQ1\n49.9\n-8.6\n");
    // The script stands outside the folder, so that the module's working
    // folder holds nothing but kvx.dat.
    const std::string script =
        "set 71 5545414.722222222\nset 72 6254999482459.0225\n" // 49.9 N 8.0 E: 6 NM south of P1
        "set 5 1\n"
        "update select1\nprint select1\n"
        "update display1\nprint display1\n"
        // clang-format off
        "click select1 233 14\n"                                // the point's upper button: P2
        "update select1\nupdate display1\nprint select1\nprint display1\n"
        "click select1 70 14\n"                                 // the airfield's upper button: EDFE, Q1
        // clang-format on
        "update select1\nprint select1\n"
        "update display2\nset 5 2\nset 71 5546526.027777778\nupdate display2\nprint display2\n"; // 0.01 degree north
    const test_support::Result run = test_support::run_panelhost(
        {"probe", test_support::module_file("KVX"), "--cwd", folder.path().string()}, {.script = script});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const std::string& line : run.unreadable) ADD_FAILURE() << "not JSON: " << line;
    ASSERT_EQ(run.lines.size(), 6u) << run.out;

    // clang-format off
    const Texts expected[] = {
        {"EDDF", "P1"},
        {"KVX BRG 360° DIST 6.0NM"},
        {"EDDF", "P2"},
        {"KVX BRG 360° DIST 12.0NM"},
        {"EDFE", "Q1"},
        {"CURRENT BEARING 360°"},
    };
    // clang-format on
    for (std::size_t i = 0; i < run.lines.size(); ++i) EXPECT_EQ(texts(run.lines[i]), expected[i]) << "print " << i + 1;
    EXPECT_EQ(run.lines[0]["gauge"].string, "select1");
    EXPECT_EQ(run.lines[5]["gauge"].string, "display2");
}

} // namespace
