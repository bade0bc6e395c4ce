// probe_runner.cpp - runs the build's programs from a folder of the test's own and
// collects what they returned and printed.
#include "tests/support/probe_runner.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace test_support {

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts the program with the arguments in the folder `from` (unless empty),
// its standard streams from and to the files named; its wait status, or -1
// where it could not be started.
int spawn(const std::vector<std::string>& argv, const fs::path& from, const fs::path& in, const fs::path& out,
          const fs::path& err, long file_size_limit)
{
    // Everything the child needs is made before the fork.
    std::vector<char*> words;
    for (const std::string& w : argv) words.push_back(const_cast<char*>(w.c_str()));
    words.push_back(nullptr);
    const std::string dir = from.string(), in_name = in.string(), out_name = out.string(), err_name = err.string();

    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        const int in_fd = ::open(in_name.c_str(), O_RDONLY);
        const int out_fd = ::open(out_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err_fd = ::open(err_name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in_fd < 0 || out_fd < 0 || err_fd < 0 || ::dup2(in_fd, 0) < 0 || ::dup2(out_fd, 1) < 0 ||
            ::dup2(err_fd, 2) < 0)
            ::_exit(127);
        if (!dir.empty() && ::chdir(dir.c_str()) != 0) ::_exit(127);
        if (file_size_limit > 0) {
            // A write past the limit then fails with EFBIG instead of
            // stopping the program (an ignored signal stays ignored across exec).
            const rlimit limit{rlim_t(file_size_limit), rlim_t(file_size_limit)};
            if (::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(127);
        }
        ::execv(words[0], words.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return status;
}

} // namespace

std::string panelhost_program() { return TEST_SUPPORT_PANELHOST; }
std::string core_probe_program() { return TEST_SUPPORT_CORE_PROBE; }
std::string gauges_dir() { return TEST_SUPPORT_GAUGES_DIR; }
std::string source_dir() { return TEST_SUPPORT_SOURCE_DIR; }
std::string module_file(const std::string& name) { return gauges_dir() + "/" + name + ".so"; }
std::string bad_module_dir() { return TEST_SUPPORT_BAD_MODULE_DIR; }

TempFolder::TempFolder(const std::string& prefix)
{
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / (prefix + "_XXXXXX")).string();
    if (ec || ::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary folder " << pattern;
        return;
    }
    path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
}

fs::path TempFolder::write(const std::string& name, const std::string& text) const
{
    const fs::path file = path_ / name;
    std::error_code ignored;
    fs::create_directories(file.parent_path(), ignored);
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

Result run_panelhost(const std::vector<std::string>& args, const RunOptions& options)
{
    return run_program(panelhost_program(), args, options);
}

Result run_program(const std::string& program, const std::vector<std::string>& args, const RunOptions& options)
{
    Result run;
    // What goes in and out of the run stays in a folder of its own.
    const TempFolder capture("panelhost_run");
    if (capture.path().empty()) return run;

    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    if (options.script) {
        const fs::path script_file = options.script_file.empty() ? capture.path() / "script.txt" : options.script_file;
        const fs::path written = script_file.is_absolute() || options.from.empty() ? script_file : options.from / script_file;
        std::ofstream(written, std::ios::binary) << *options.script;
        argv.push_back(script_file.string());
    }
    const fs::path in = options.input ? capture.write("stdin", *options.input) : fs::path("/dev/null");
    const fs::path out = capture.path() / "stdout", err = capture.path() / "stderr";

    const int status = spawn(argv, options.from, in, out, err, options.file_size_limit);
    if (status == -1) {
        ADD_FAILURE() << "cannot run " << argv[0] << ": " << std::strerror(errno);
        return run;
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = read_file(out);
    run.err = read_file(err);

    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        panelhost::Json json;
        std::string error;
        if (panelhost::parse_json(line, json, error))
            run.lines.push_back(std::move(json));
        else
            run.unreadable.push_back(line + " (" + error + ")");
    }
    return run;
}

Result run_probe(const std::string& module, const std::string& script, const TempFolder& folder,
                 const std::vector<std::string>& args)
{
    std::vector<std::string> words{"probe", module};
    words.insert(words.end(), args.begin(), args.end());
    Result run = run_panelhost(words, {.from = folder.path(), .script = script, .script_file = "script.txt"});
    for (const std::string& line : run.unreadable) ADD_FAILURE() << "not JSON: " << line;
    return run;
}

const panelhost::Json& element(const panelhost::Json& print, std::size_t pos) { return print["elements"][pos]; }

std::vector<double> numbers(const panelhost::Json& array)
{
    std::vector<double> out;
    for (const panelhost::Json& v : array.array) out.push_back(v.number);
    return out;
}

std::vector<std::string> texts(const panelhost::Json& print)
{
    std::vector<std::string> out;
    for (const panelhost::Json& e : print["elements"].array)
        if (e["kind"].string == "string") out.push_back(e["text"].string);
    return out;
}

} // namespace test_support
