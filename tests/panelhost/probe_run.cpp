/*
 * Runs panelhost through the shared test runner and tidies the result for the tests. Both ways of
 * running it end in one helper that strips newlines from the end of the error text. The probe
 * variant also makes a folder for the script and turns output that did not parse as JSON into a
 * test failure.
 */
#include "tests/panelhost/probe_run.h"

#include <deque>

#include <gtest/gtest.h>

namespace probe_test {

namespace {

Run without_trailing_newlines(Run run)
{
    while (!run.err.empty() && run.err.back() == '\n') run.err.pop_back();
    return run;
}

} // namespace

std::string fixture_module() { return test_support::module_file("fixture"); }

std::string make_temp_dir()
{
    // A deque, because adding at its end leaves the folders already held where they are, while a
    // growing vector would relocate them.
    static std::deque<test_support::TempFolder> made; // removed when the program ends
    return made.emplace_back("panelhost-test").path().string();
}

Run panelhost(const std::vector<std::string>& words, const std::string& folder)
{
    return without_trailing_newlines(test_support::run_panelhost(words, {.from = folder}));
}

Run probe(const std::string& module, const std::string& script, const std::vector<std::string>& args, std::string* folder)
{
    const std::string dir = make_temp_dir();
    std::vector<std::string> words{"probe", module};
    words.insert(words.end(), args.begin(), args.end());
    if (folder != nullptr) *folder = dir;
    Run run = test_support::run_panelhost(words, {.from = dir, .script = script, .script_file = "script.txt"});
    // ADD_FAILURE does not stop the test, so the caller still gets the run.
    for (const std::string& line : run.unreadable) ADD_FAILURE() << "not JSON: " << line;
    return without_trailing_newlines(std::move(run));
}

const panelhost::Json& element(const panelhost::Json& line, std::size_t pos) { return line["elements"][pos]; }

std::vector<double> numbers(const panelhost::Json& array)
{
    std::vector<double> out;
    for (const panelhost::Json& v : array.array) out.push_back(v.number);
    return out;
}

} // namespace probe_test
