// probe_runner.h - what the tests that drive the built programs share: where
// the programs are, folders of their own, and runs of `panelhost` with what
// they printed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "panelhost/json.h"

namespace test_support {

// The test's environment names the built programs and the source tree
// (PANELHOST, GAUGES_DIR, SOURCE_DIR); where it does not, this build's own.
std::string panelhost_program();
std::string gauges_dir();
std::string source_dir();
std::string module_file(const std::string& name); // GAUGES_DIR/NAME.so (NAME.gau in the Windows build)

// A fresh empty folder under the system's temporary folder, removed with
// the object.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "gauges_test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes `text` to `name`, a path within the folder whose folders are
    // made as needed; returns the file's path.
    std::filesystem::path write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path path_;
};

struct Result {
    int status = -1;                     // exit status; -1 where it did not exit or did not start
    std::string out;                     // standard output
    std::string err;                     // standard error
    std::vector<panelhost::Json> lines;  // the lines of standard output that are JSON, in order
    std::vector<std::string> unreadable; // the lines that are not, each with what the reader found
};

struct RunOptions {
    // The folder it runs in; empty: the test's own.
    std::filesystem::path from = {};
    // Standard input; none: /dev/null.
    std::optional<std::string> input = {};
    // A script written to a file whose path goes after the arguments.
    std::optional<std::string> script = {};
    // Where the script is written, from `from`, and the path as given to
    // panelhost; empty: a file of the run's own, outside every folder the
    // test sees.
    std::filesystem::path script_file = {};
};

// Runs `panelhost ARGS...` and collects what it returned and printed.
Result run_panelhost(const std::vector<std::string>& args, const RunOptions& options = {});

} // namespace test_support
