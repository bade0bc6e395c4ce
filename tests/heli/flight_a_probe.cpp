/*
 * Runs probe scripts against the built instruments module and narrows the outcome in steps: the
 * raw run first, then the lines of a run that ended with status 0, then the single line of a
 * script expected to print once. The accessors below pick elements and numbers out of such a
 * print.
 */
#include "tests/heli/flight_a_probe.h"

#include <gtest/gtest.h>

namespace flight_a_test {

test_support::Result probe(const std::string& script, const std::filesystem::path& folder)
{
    test_support::Result run = test_support::run_panelhost({"probe", test_support::module_file("QR410_Instruments")},
                                                           {.from = folder, .script = script});
    for (const std::string& line : run.unreadable) ADD_FAILURE() << "not JSON: " << line;
    return run;
}

std::vector<Json> prints(const std::string& script)
{
    test_support::Result run = probe(script);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.lines;
}

Json print_of(const std::string& script)
{
    std::vector<Json> lines = prints(script);
    EXPECT_EQ(lines.size(), 1u);
    // EXPECT_EQ records a failure but does not return, so an empty run still gets here, where
    // back() on an empty vector would be undefined.
    return lines.empty() ? Json{} : lines.back();
}

std::string repeated(const std::string& line, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += line + "\n";
    return out;
}

const Json& element(const Json& print, int pos) { return print["elements"][std::size_t(pos)]; }

double value(const Json& print, int pos, int slot) { return element(print, pos)["values"][std::size_t(slot)].number; }

double angle(const Json& print, int pos) { return element(print, pos)["angle"].number; }

} // namespace flight_a_test
