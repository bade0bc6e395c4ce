#include "tests/panelhost/probe_run.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

namespace probe_test {

namespace {

// The test's environment, or the build's own folders where it is not set.
std::string env(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : fallback;
}

std::string quoted(const std::string& word)
{
    std::string q = "'";
    for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

std::string panelhost_program() { return env("PANELHOST", BUILD_PANELHOST); }
std::string gauges_dir() { return env("GAUGES_DIR", BUILD_GAUGES_DIR); }
std::string source_dir() { return env("SOURCE_DIR", BUILD_SOURCE_DIR); }
std::string fixture_module() { return gauges_dir() + "/fixture.so"; }

namespace {

// The folders made for this test program, removed when it ends.
struct TempDirs {
    std::vector<std::string> made;
    ~TempDirs()
    {
        std::error_code ec;
        for (const std::string& dir : made) std::filesystem::remove_all(dir, ec);
    }
};
TempDirs temp_dirs;

} // namespace

std::string make_temp_dir()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/panelhost-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make a temporary folder";
    temp_dirs.made.push_back(pattern);
    return pattern;
}

Run panelhost(const std::vector<std::string>& words, const std::string& folder)
{
    std::string command = "cd " + quoted(folder) + " && " + quoted(panelhost_program());
    for (const std::string& w : words) command += " " + quoted(w);
    command += " 2>" + quoted(folder + "/stderr.txt") + " </dev/null";
    Run run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return run;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = read_file(folder + "/stderr.txt");
    while (!run.err.empty() && run.err.back() == '\n') run.err.pop_back();

    return run;
}

Run probe(const std::string& module, const std::string& script, const std::vector<std::string>& args, std::string* folder)
{
    const std::string dir = make_temp_dir();
    std::ofstream(dir + "/script.txt", std::ios::binary) << script;
    std::vector<std::string> words{"probe", module};
    words.insert(words.end(), args.begin(), args.end());
    words.push_back("script.txt");
    if (folder != nullptr) *folder = dir;
    Run run = panelhost(words, dir);
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        panelhost::Json json;
        std::string error;
        if (!panelhost::parse_json(line, json, error)) ADD_FAILURE() << "not JSON (" << error << "): " << line;
        run.lines.push_back(std::move(json));
    }
    return run;
}

const panelhost::Json& element(const panelhost::Json& line, std::size_t pos) { return line["elements"][pos]; }

std::vector<double> numbers(const panelhost::Json& array)
{
    std::vector<double> out;
    for (const panelhost::Json& v : array.array) out.push_back(v.number);
    return out;
}

} // namespace probe_test
