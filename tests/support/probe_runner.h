// probe_runner.h - what the tests that drive the built programs share: where
// the programs are, folders of their own, runs of `panelhost` with what they
// printed, and the parts of a printed gauge that tests look at.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "panelhost/core/json.h"

namespace test_support {

// This build's programs and module files, and the source tree.
std::string panelhost_program();
std::string core_probe_program(); // the probe on the host's core alone (tests/panelhost/core/core_probe.cpp)
std::string gauges_dir();
std::string source_dir();
std::string module_suffix();                      // of a module file: ".so", ".gau" in the Windows build
std::string module_file(const std::string& name); // gauges_dir()/NAME + module_suffix()
std::string bad_module_dir(); // the fixture's module files that the host must refuse, bad_VARIANT + module_suffix()

// The size of the bitmap resource that a module file carries for a .bmp
// file of `file_bytes`: the whole file as the Linux build embeds it, the file
// without its 14-byte file header as a Windows resource (RT_BITMAP) holds it.
std::size_t bitmap_resource_bytes(std::size_t file_bytes);

// A fresh empty folder under the system's temporary folder, removed with
// the object.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "gauges_test");
    ~TempFolder();
    TempFolder(const TempFolder&)            = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes `text` to `name`, a path within the folder whose folders are
    // made as needed; returns the file's path.
    std::filesystem::path write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path path_;
};

struct Result {
    int                          status = -1; // exit status; -1 where it did not exit or did not start
    std::string                  out;         // standard output
    std::string                  err;         // standard error
    std::vector<panelhost::Json> lines;       // the lines of standard output that are JSON, in order
    std::vector<std::string>     unreadable;  // the lines that are not, each with what the reader found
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
    // The largest file that the program may write, in bytes, as a full disk
    // would stop it (a write beyond fails with "File too large"); 0: none.
    long file_size_limit = 0;
};

// Runs `panelhost ARGS...` and collects what it returned and printed.
Result run_panelhost(const std::vector<std::string>& args, const RunOptions& options = {});

// The same for another of the build's programs.
Result run_program(const std::string& program, const std::vector<std::string>& args, const RunOptions& options = {});

// Runs `panelhost probe MODULE [ARGS...] script.txt` from `folder`, the
// script written there as script.txt, so that messages name "script.txt" and
// the files that the script renders land in the folder. A line of standard
// output that is not JSON fails the test.
Result run_probe(const std::string& module, const std::string& script, const TempFolder& folder,
                 const std::vector<std::string>& args = {});

// A printed gauge's element at position `pos` (null beyond the last).
const panelhost::Json& element(const panelhost::Json& print, std::size_t pos);

// The numbers of a JSON array.
std::vector<double> numbers(const panelhost::Json& array);

// The texts of a printed gauge's string elements, in drawing order.
std::vector<std::string> texts(const panelhost::Json& print);

} // namespace test_support
