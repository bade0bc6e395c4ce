// heli_probe.cpp - runs of the built QR410_Instruments module and the parts
// of what they print.
#include "tests/heli/heli_probe.h"

#include <gtest/gtest.h>

namespace heli_test {

// Runs scripts through the panel host and turns what comes back into values the tests can compare.
// Both forms of prints go through probe and add the check of the exit status, and print_of builds
// on the counted form; a test that wants to judge status and error text itself calls probe.
// Problems are recorded as non-fatal failures, so a result still comes back and the caller goes
// on. The small readers below pick parts out of one print.
test_support::Result probe(const std::string& script, const std::filesystem::path& folder)
{
    test_support::Result run = test_support::run_panelhost({"probe", test_support::module_file("QR410_Instruments")},
                                                           {.from = folder, .script = script});
    for (const std::string& line : run.unreadable) ADD_FAILURE() << "not JSON: " << line;
    EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err; // a sanitizer's report
    return run;
}

std::vector<Json> prints(const std::string& script)
{
    test_support::Result run = probe(script);
    EXPECT_EQ(run.status, 0) << run.err;
    return run.lines;
}

std::vector<Json> prints(const std::string& script, std::size_t count)
{
    test_support::Result run = probe(script);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.lines.size(), count) << run.err;
    // Callers index up to count without checking, as print_of does with [0]; resizing keeps that
    // in bounds after a short run and drops surplus prints.
    run.lines.resize(count);
    return run.lines;
}

Json print_of(const std::string& script) { return prints(script, 1)[0]; }

std::string repeated(const std::string& text, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += text;
    return out;
}

double value(const Json& print, std::size_t pos, std::size_t slot)
{
    return element(print, pos)["values"][slot].number;
}
double angle(const Json& print, std::size_t pos) { return element(print, pos)["angle"].number; }
bool   hidden(const Json& print, std::size_t pos) { return element(print, pos)["hidden"].boolean; }
double picture(const Json& print, std::size_t pos) { return element(print, pos)["picture"].number; }

std::vector<double> events(const Json& print) { return test_support::numbers(print["events"]); }

// Two clicks on event 5 give {5, 5}, and event -1 gives an empty list. The round brackets matter:
// they mean a count and a value, where braces would mean a list of two elements.
std::vector<double> sent(int64_t event, int clicks)
{
    return event < 0 ? std::vector<double>{} : std::vector<double>(std::size_t(clicks), double(event));
}

void expect_chain(const Json& print, const std::vector<ChainRow>& rows)
{
    // Fatal, so the loop does not index past a shorter chain; it leaves only this function, and
    // the calling test continues.
    ASSERT_EQ(print["elements"].size(), rows.size());
    for (std::size_t pos = 0; pos < rows.size(); ++pos) {
        SCOPED_TRACE("element " + std::to_string(pos));
        EXPECT_EQ(element(print, pos)["kind"].string, rows[pos].kind);
        EXPECT_EQ(uint32_t(element(print, pos)["flags"].number), rows[pos].flags);
    }
}

} // namespace heli_test
