// probe_runner.cpp - runs the build's programs from a folder of the test's own and
// collects what they returned and printed.
#include "tests/support/probe_runner.h"
#include "tests/support/file_bytes.h"

#if defined(_WIN32)
#include <windows.h>

#include <random>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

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

// Starts the program with the arguments in the folder `from` (unless empty),
// its standard streams from and to the files named, its written files held to
// `file_size_limit` bytes where it is above 0 (not on Windows), and waits for
// it; false,
// with the reason, where it could not be started. `status` is its exit
// status, -1 where it did not exit but was ended (it crashed).
#if defined(_WIN32)
// One argument as the C runtime of the program splits its command line:
// quoted where it holds blanks or quotes, a backslash doubled where a quote
// or the closing quote follows it.
std::string quoted_argument(const std::string& word)
{
    if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos) return word;
    std::string out         = "\"";
    std::size_t backslashes = 0;
    for (const char c : word) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    out.append(2 * backslashes, '\\');
    return out + "\"";
}

HANDLE inheritable_file(const fs::path& path, bool write)
{
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(path.c_str(), write ? GENERIC_WRITE : GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool spawn(const std::vector<std::string>& argv, const fs::path& from, const fs::path& in, const fs::path& out,
           const fs::path& err, long /*file_size_limit*/, int& status, std::string& error)
{
    std::string command_line;
    for (const std::string& w : argv) command_line += (command_line.empty() ? "" : " ") + quoted_argument(w);
    const HANDLE streams[3] = {inheritable_file(in, false), inheritable_file(out, true), inheritable_file(err, true)};
    bool         started    = false;
    if (streams[0] != INVALID_HANDLE_VALUE && streams[1] != INVALID_HANDLE_VALUE &&
        streams[2] != INVALID_HANDLE_VALUE) {
        STARTUPINFOA startup{};
        startup.cb         = sizeof startup;
        startup.dwFlags    = STARTF_USESTDHANDLES;
        startup.hStdInput  = streams[0];
        startup.hStdOutput = streams[1];
        startup.hStdError  = streams[2];
        PROCESS_INFORMATION process{};
        const std::string   dir = from.string();
        if (CreateProcessA(argv[0].c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                           dir.empty() ? nullptr : dir.c_str(), &startup, &process)) {
            started = true;
            WaitForSingleObject(process.hProcess, INFINITE);
            DWORD code = 0;
            GetExitCodeProcess(process.hProcess, &code);
            // A program ended by an exception exits with its code, 0xC0000000 and up.
            status = code >= 0xC0000000u ? -1 : int(code);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        } else {
            error = "cannot start it (Windows error " + std::to_string(GetLastError()) + ")";
        }
    } else {
        error = "cannot open its standard streams (Windows error " + std::to_string(GetLastError()) + ")";
    }
    for (const HANDLE h : streams)
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    return started;
}

const fs::path no_input = "NUL";
#else
bool spawn(const std::vector<std::string>& argv, const fs::path& from, const fs::path& in, const fs::path& out,
           const fs::path& err, long file_size_limit, int& status, std::string& error)
{
    // Everything the child needs is made before the fork.
    std::vector<char*> words;
    for (const std::string& w : argv) words.push_back(const_cast<char*>(w.c_str()));
    words.push_back(nullptr);
    const std::string dir = from.string(), in_name = in.string(), out_name = out.string(), err_name = err.string();

    const pid_t pid = ::fork();
    if (pid < 0) {
        error = std::strerror(errno);
        return false;
    }
    if (pid == 0) {
        const int in_fd  = ::open(in_name.c_str(), O_RDONLY);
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
    int wait_status = 0;
    while (::waitpid(pid, &wait_status, 0) < 0) {
        if (errno != EINTR) {
            error = std::strerror(errno);
            return false;
        }
    }
    status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    return true;
}

const fs::path no_input = "/dev/null";
#endif

} // namespace

std::string panelhost_program() { return TEST_SUPPORT_PANELHOST; }
std::string core_probe_program() { return TEST_SUPPORT_CORE_PROBE; }
std::string gauges_dir() { return TEST_SUPPORT_GAUGES_DIR; }
std::string source_dir() { return TEST_SUPPORT_SOURCE_DIR; }
std::string module_suffix() { return TEST_SUPPORT_MODULE_SUFFIX; }
std::string module_file(const std::string& name) { return gauges_dir() + "/" + name + module_suffix(); }
std::string bad_module_dir() { return TEST_SUPPORT_BAD_MODULE_DIR; }

std::size_t bitmap_resource_bytes(std::size_t file_bytes)
{
#if defined(_WIN32)
    constexpr std::size_t bitmap_file_header_bytes = 14;
    return file_bytes - bitmap_file_header_bytes;
#else
    return file_bytes;
#endif
}

#if defined(_WIN32)
TempFolder::TempFolder(const std::string& prefix)
{
    // A name that no folder has yet: made by this call, so no other run
    // shares it.
    std::error_code ec;
    const fs::path  base = fs::temp_directory_path(ec);
    std::mt19937    pick(std::random_device{}() ^ GetCurrentProcessId());
    for (int attempt = 0; !ec && attempt < 100; ++attempt) {
        const fs::path candidate = base / (prefix + "_" + std::to_string(pick() % 1000000000u));
        if (fs::create_directory(candidate, ec)) {
            path_ = candidate;
            return;
        }
    }
    ADD_FAILURE() << "cannot make a temporary folder in " << base.string();
}
#else
TempFolder::TempFolder(const std::string& prefix)
{
    std::error_code ec;
    std::string     pattern = (fs::temp_directory_path(ec) / (prefix + "_XXXXXX")).string();
    if (ec || ::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary folder " << pattern;
        return;
    }
    path_ = pattern;
}
#endif

TempFolder::~TempFolder()
{
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
}

fs::path TempFolder::write(const std::string& name, const std::string& text) const
{
    const fs::path  file = path_ / name;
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
        const fs::path written =
            script_file.is_absolute() || options.from.empty() ? script_file : options.from / script_file;
        std::ofstream(written, std::ios::binary) << *options.script;
        argv.push_back(script_file.string());
    }
    const fs::path in  = options.input ? capture.write("stdin", *options.input) : no_input;
    const fs::path out = capture.path() / "stdout", err = capture.path() / "stderr";

    std::string error;
    if (!spawn(argv, options.from, in, out, err, options.file_size_limit, run.status, error)) {
        ADD_FAILURE() << "cannot run " << argv[0] << ": " << error;
        return run;
    }
    run.out = file_bytes(out);
    run.err = file_bytes(err);

    std::istringstream lines(run.out);
    std::string        line;
    while (std::getline(lines, line)) {
        panelhost::Json json;
        std::string     error;
        if (panelhost::parse_json(line, json, error)) run.lines.push_back(std::move(json));
        else run.unreadable.push_back(line + " (" + error + ")");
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
