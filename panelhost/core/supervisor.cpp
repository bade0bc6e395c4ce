// supervisor.cpp - where the run is in module code, and the watch over it:
// a child process and its parent elsewhere than on Windows, a fault handler
// and a watchdog thread on Windows (supervisor.h).
#include "panelhost/core/supervisor.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <thread>

#include "panelhost/core/message.h"
#include "panelhost/core/module.h"
#include "panelhost/core/script.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace panelhost {

namespace {

// ---- where the run is -------------------------------------------------------------------

constexpr std::size_t name_bytes = 96; // of a module's or gauge's name kept for the message; longer ones are cut

// The record that the supervisor reads. The run writes it at every call
// boundary; `sequence` moves at each, so that a watcher that sees the same
// sequence with a call open sees the same call still running.
constexpr std::size_t path_bytes = 4096;

struct Where {
    std::atomic<uint64_t> sequence{0};
    std::atomic<int32_t>  depth{0}; // calls into module code open now
    ModuleCallKind        kind               = ModuleCallKind::none;
    int32_t               number             = 0;
    char                  module[name_bytes] = {};
    char                  gauge[name_bytes]  = {};

    // A server's runs, started again where module code failed.
    std::atomic<int32_t> serving_port{0}; // the run serves on it; 0 before
    int32_t              restarts     = 0;
    int32_t              port         = 0;
    char                 failure[512] = {};

    // What the run made aside (see made_aside()).
    char aside[path_bytes]         = {};
    char aside_keep_in[path_bytes] = {};
    char aside_file[path_bytes]    = {};
};

Where  unsupervised_where;          // the record where nothing watches it
Where* where = &unsupervised_where; // the page shared with the supervisor, in a supervised run

// Which module and gauge `where` names now: its names are copied only when
// the call's module or gauge differs from the previous call's.
const void*     named_module = nullptr;
const GAUGEHDR* named_gauge  = nullptr;

template <std::size_t size>
void copy_name(char (&to)[size], const char* from)
{
    std::size_t n = from != nullptr ? strnlen(from, size - 1) : 0;
    if (n > 0) std::memcpy(to, from, n);
    to[n] = '\0';
}

// A module is named by its file's name without folder and suffix, as a
// panel configuration names it ("KVX" for build/gauges/KVX.so).
void copy_module_name(const std::string& path)
{
    const std::size_t slash  = path.find_last_of("/\\");
    std::string       name   = path.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::size_t suffix = std::strlen(platform::module_suffix);
    if (name.size() > suffix && name.compare(name.size() - suffix, suffix, platform::module_suffix) == 0)
        name.resize(name.size() - suffix);
    copy_name(where->module, name.c_str());
}

void name_call(const Module* module, const GAUGEHDR* gauge)
{
    if (module != named_module) copy_module_name(module->path());
    if (module != named_module || gauge != named_gauge)
        copy_name(where->gauge, gauge != nullptr ? gauge->gauge_name : nullptr);
    named_module = module;
    named_gauge  = gauge;
}

// One thread calls into the modules (host.h), so the record has one writer:
// plain stores, no locked instructions, keep a call's cost to a few moves.
template <typename T>
void step(std::atomic<T>& counter, T by, std::memory_order order)
{
    counter.store(counter.load(std::memory_order_relaxed) + by, order);
}

void enter(ModuleCallKind kind, int32_t number)
{
    where->kind   = kind;
    where->number = number;
    step(where->depth, 1, std::memory_order_relaxed);
    step<uint64_t>(where->sequence, 1, std::memory_order_release);
}

std::string gauge_call_text(int32_t code)
{
    switch (code) {
    case GAUGE_SERVICE_INSTALL: return "gauge callback at install (code 2)";
    case GAUGE_SERVICE_PRE_UPDATE: return "gauge callback before an update pass (code 6)";
    case GAUGE_SERVICE_REMOVE: return "gauge callback at removal (code 12)";
    default: return "gauge callback (code " + std::to_string(code) + ")";
    }
}

// What the run was in, as "the ..." in a message.
std::string call_text(ModuleCallKind kind, int32_t number)
{
    switch (kind) {
    case ModuleCallKind::none: break;
    case ModuleCallKind::load: return "the system's loader opening the module file";
    case ModuleCallKind::unload: return "the system's loader closing the module file";
    case ModuleCallKind::init: return "the module's init routine";
    case ModuleCallKind::deinit: return "the module's deinit routine";
    case ModuleCallKind::gauge_callback: return "the " + gauge_call_text(number);
    case ModuleCallKind::query_routine: return "the query routine";
    case ModuleCallKind::install_routine: return "the install routine";
    case ModuleCallKind::initialize_routine: return "the initialize routine";
    case ModuleCallKind::update_routine: return "the update routine";
    case ModuleCallKind::draw_routine: return "the draw routine";
    case ModuleCallKind::kill_routine: return "the kill routine";
    case ModuleCallKind::element_callback: return "the update callback of element " + std::to_string(number);
    case ModuleCallKind::mouse_callback: return "the mouse callback of click area " + std::to_string(number);
    }
    return "module code";
}

std::string seconds_text(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

std::string overrun_text(double seconds) { return "did not return within " + seconds_text(seconds) + " s"; }

// The faults that module code can end a run with, by the names a
// programmer knows them by.
struct FaultName {
    int         number;
    const char* name;
};

#if defined(_WIN32)
// clang-format off
const FaultName faults[] = {
//   exception code                        named as the signal it is elsewhere
    {int(EXCEPTION_ACCESS_VIOLATION),      "SIGSEGV"},
    {int(EXCEPTION_STACK_OVERFLOW),        "SIGSEGV"},
    {int(EXCEPTION_ARRAY_BOUNDS_EXCEEDED), "SIGSEGV"},
    {int(EXCEPTION_IN_PAGE_ERROR),         "SIGBUS"},
    {int(EXCEPTION_DATATYPE_MISALIGNMENT), "SIGBUS"},
    {int(EXCEPTION_ILLEGAL_INSTRUCTION),   "SIGILL"},
    {int(EXCEPTION_PRIV_INSTRUCTION),      "SIGILL"},
    {int(EXCEPTION_INT_DIVIDE_BY_ZERO),    "SIGFPE"},
    {int(EXCEPTION_INT_OVERFLOW),          "SIGFPE"},
    {int(EXCEPTION_FLT_DIVIDE_BY_ZERO),    "SIGFPE"},
    {int(EXCEPTION_FLT_INVALID_OPERATION), "SIGFPE"},
    {int(EXCEPTION_FLT_OVERFLOW),          "SIGFPE"},
    {int(EXCEPTION_FLT_UNDERFLOW),         "SIGFPE"},
    {int(EXCEPTION_FLT_STACK_CHECK),       "SIGFPE"},
    {int(EXCEPTION_BREAKPOINT),            "SIGTRAP"},
    {0,                                    nullptr},
};
// clang-format on
#else
// clang-format off
const FaultName faults[] = {
    {SIGSEGV, "SIGSEGV"},
    {SIGBUS,  "SIGBUS"},
    {SIGILL,  "SIGILL"},
    {SIGFPE,  "SIGFPE"},
    {SIGABRT, "SIGABRT"},
    {SIGTRAP, "SIGTRAP"},
    {SIGSYS,  "SIGSYS"},
    {0,       nullptr},
};
// clang-format on
#endif

const char* fault_name(int number)
{
    for (const FaultName* f = faults; f->name != nullptr; ++f)
        if (f->number == number) return f->name;
    return nullptr;
}

// How often the watcher looks: a tenth of the bound, within 10 ms and 200 ms.
long watch_interval_ms(double bound_seconds)
{
    return std::lround(std::fmin(200.0, std::fmax(10.0, bound_seconds * 100.0)));
}

// Tells, look after look, whether one call has been running longer than
// the bound. A look that comes long after the previous one (the watcher
// itself was stopped or starved) starts the count again rather than blame
// the module for the time.
class OverrunWatch {
public:
    explicit OverrunWatch(double bound_seconds)
        : bound_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(bound_seconds))),
          interval_(std::chrono::milliseconds(watch_interval_ms(bound_seconds)))
    {}

    bool overran(const Where& w)
    {
        const Clock::time_point now  = Clock::now();
        const bool              held = now - last_look_ > 4 * interval_;
        last_look_                   = now;
        const uint64_t sequence      = w.sequence.load(std::memory_order_acquire);
        if (w.depth.load(std::memory_order_acquire) <= 0 || held || sequence != seen_) {
            seen_  = sequence;
            since_ = now;
            return false;
        }
        return now - since_ >= bound_;
    }

    long interval_ms() const { return long(std::chrono::duration_cast<std::chrono::milliseconds>(interval_).count()); }

private:
    using Clock = std::chrono::steady_clock;
    Clock::duration   bound_;
    Clock::duration   interval_;
    Clock::time_point last_look_ = Clock::now();
    Clock::time_point since_     = Clock::now();
    uint64_t          seen_      = 0;
};

} // namespace

// ---- the call boundaries ----------------------------------------------------------------

ModuleCall::ModuleCall(const Module& module, ModuleCallKind kind, const GAUGEHDR* gauge, int32_t number)
    : outer_module_(named_module), outer_gauge_(named_gauge), outer_kind_(where->kind), outer_number_(where->number)
{
    name_call(&module, gauge);
    enter(kind, number);
}

ModuleCall::ModuleCall(const std::string& module_path, ModuleCallKind kind)
    : outer_module_(named_module), outer_gauge_(named_gauge), outer_kind_(where->kind), outer_number_(where->number)
{
    copy_module_name(module_path);
    where->gauge[0] = '\0';
    named_module    = &module_path; // no Module: the next call names its own again
    named_gauge     = nullptr;
    enter(kind, 0);
}

ModuleCall::~ModuleCall()
{
    if (where->depth.load(std::memory_order_relaxed) > 1 && outer_module_ != named_module)
        name_call(static_cast<const Module*>(outer_module_), outer_gauge_);
    where->kind   = outer_kind_;
    where->number = outer_number_;
    step(where->depth, -1, std::memory_order_relaxed);
    step<uint64_t>(where->sequence, 1, std::memory_order_release);
}

void serving_on(int port) { where->serving_port.store(port, std::memory_order_release); }

void made_aside(const std::string& folder, const std::string& keep_in, const std::string& also_remove)
{
    // Paths that do not fit are not noted: what they name stays as the run left it.
    if (folder.size() >= path_bytes || keep_in.size() >= path_bytes || also_remove.size() >= path_bytes) return;
    copy_name(where->aside_keep_in, keep_in.c_str());
    copy_name(where->aside_file, also_remove.c_str());
    copy_name(where->aside, folder.c_str());
}

void made_aside_done() { where->aside[0] = where->aside_keep_in[0] = where->aside_file[0] = '\0'; }

namespace {

// After module code ended the run: the files it made aside are kept where
// that loses nothing, else removed, and either way it says which.
[[maybe_unused]] void put_aside_right(const Where& w)
{
    if (w.aside[0] == '\0') return;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path  folder = w.aside, keep_in = w.aside_keep_in;
    if (w.aside_file[0] != '\0') fs::remove(fs::path(w.aside_file), ec);
    int kept = 0;
    if (!keep_in.empty()) {
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code moved;
            fs::rename(it->path(), keep_in / it->path().filename(), moved);
            if (!moved) ++kept;
        }
    }
    fs::remove_all(folder, ec);
    if (!keep_in.empty() && kept > 0)
        say("the " + std::to_string(kept) + (kept == 1 ? " file" : " files") + " written before it are in " +
            keep_in.string());
    else if (keep_in.empty())
        say(folder.parent_path().string() +
            " is as it was before the run: the files written before the failure are "
            "not kept over an earlier run's");
}

} // namespace

EarlierRuns earlier_runs()
{
    EarlierRuns runs;
    runs.restarts = where->restarts;
    runs.port     = where->port;
    runs.failure  = where->failure;
    return runs;
}

std::string module_call_failure(const std::string& what)
{
    if (where->depth.load(std::memory_order_acquire) <= 0) return {};
    std::string place = where->module;
    if (where->gauge[0] != '\0') place += "!" + std::string(where->gauge);
    return place + ": " + call_text(where->kind, where->number) + " " + what;
}

bool take_call_timeout(std::vector<std::string>& args, double& seconds, std::string& error)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != call_timeout_option) continue;
        if (i + 1 == args.size()) {
            error = std::string(call_timeout_option) + " needs a number of seconds";
            return false;
        }
        double      value = 0.0;
        std::string reason;
        if (!read_finite(args[i + 1], value, reason) || !(value > 0.0)) {
            error = std::string(call_timeout_option) + " takes a number of seconds above 0, not '" + args[i + 1] + "'";
            return false;
        }
        seconds = value;
        args.erase(args.begin() + std::ptrdiff_t(i), args.begin() + std::ptrdiff_t(i) + 2);
        --i;
    }
    return true;
}

// ---- the watch ------------------------------------------------------------------------

#if defined(_WIN32)

namespace {

double watched_bound = default_call_timeout_seconds;

// Ends the run where module code faulted; other faults go on to the
// system's handling.
LONG WINAPI on_fault(EXCEPTION_POINTERS* fault)
{
    const char* name = fault_name(int(fault->ExceptionRecord->ExceptionCode));
    if (name == nullptr) return EXCEPTION_CONTINUE_SEARCH;
    const std::string message = module_call_failure("crashed (" + std::string(name) + ")");
    if (message.empty()) return EXCEPTION_CONTINUE_SEARCH;
    std::fflush(stdout);
    say(message);
    std::fflush(stderr);
    TerminateProcess(GetCurrentProcess(), 1);
    return EXCEPTION_EXECUTE_HANDLER;
}

DWORD WINAPI watch_calls(void*)
{
    OverrunWatch watch(watched_bound);
    for (;;) {
        Sleep(DWORD(watch.interval_ms()));
        if (!watch.overran(*where)) continue;
        std::fflush(stdout);
        say(module_call_failure(overrun_text(watched_bound)));
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 1);
    }
}

} // namespace

int supervised(const std::function<int()>& command, double call_timeout_seconds, bool)
{
    // No child processes here: the faults are caught where they happen,
    // whether a frame's handler of the module's own would take them or not,
    // and a thread of its own watches the calls.
    watched_bound = call_timeout_seconds;
    AddVectoredExceptionHandler(1, on_fault);
    if (HANDLE watcher = CreateThread(nullptr, 0, watch_calls, nullptr, 0, nullptr)) CloseHandle(watcher);
    return command();
}

#else

namespace {

// ---- in the child: faults in module code end it by their signal -------------------

constexpr int    caught_faults[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS};
struct sigaction earlier_actions[std::size(caught_faults)];

void die_by(int number)
{
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(number, &fallback, nullptr);
    raise(number); // delivered as the handler returns; a fault repeats at once
}

// Module code that faults ends the child by the signal, for the parent to
// see; host code that faults goes to the handler that was there before
// (the sanitizers' report, say).
void on_fault(int number, siginfo_t* info, void* context)
{
    std::size_t i = 0;
    while (caught_faults[i] != number) ++i;
    const struct sigaction& earlier = earlier_actions[i];
    if (where->depth.load(std::memory_order_relaxed) > 0) return die_by(number);
    if ((earlier.sa_flags & SA_SIGINFO) != 0 && earlier.sa_sigaction != nullptr)
        return earlier.sa_sigaction(number, info, context);
    if (earlier.sa_handler != SIG_DFL && earlier.sa_handler != SIG_IGN && earlier.sa_handler != nullptr)
        return earlier.sa_handler(number);
    die_by(number);
}

void catch_faults()
{
    // A module that runs out of stack faults with none left: the handler
    // runs on a stack of its own.
    static char fault_stack[64 * 1024];
    stack_t     alternate{};
    alternate.ss_sp   = fault_stack;
    alternate.ss_size = sizeof fault_stack;
    sigaltstack(&alternate, nullptr);
    struct sigaction action {};
    action.sa_sigaction = on_fault;
    action.sa_flags     = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(caught_faults); ++i)
        sigaction(caught_faults[i], &action, &earlier_actions[i]);
}

// ---- in the parent: stops go on to the child --------------------------------------

constexpr int  passed_on[]   = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
volatile pid_t watched_child = 0;

void pass_on(int number)
{
    if (watched_child > 0) kill(watched_child, number);
}

// Waits for the child, stopping it where one call overruns the bound.
// True where it overran.
bool watch_child(pid_t child, int ended, double bound_seconds, int& status)
{
    struct sigaction action {};
    action.sa_handler = pass_on;
    action.sa_flags   = SA_RESTART;
    sigemptyset(&action.sa_mask);
    struct sigaction earlier[std::size(passed_on)];
    watched_child = child;
    for (std::size_t i = 0; i < std::size(passed_on); ++i) sigaction(passed_on[i], &action, &earlier[i]);

    OverrunWatch watch(bound_seconds);
    bool         overran = false;
    for (;;) {
        // The child holds the other end of `ended` until it ends.
        pollfd    end{ended, POLLIN, 0};
        const int ready = poll(&end, 1, int(watch.interval_ms()));
        if (ready > 0 || (ready < 0 && errno != EINTR)) break;
        if (watch.overran(*where)) {
            overran = true;
            kill(child, SIGKILL);
            break;
        }
    }
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    for (std::size_t i = 0; i < std::size(passed_on); ++i) sigaction(passed_on[i], &earlier[i], nullptr);
    watched_child = 0;
    return overran;
}

} // namespace

// A server whose runs fail one after another soon after they start is
// started again at most this often, so that a gauge that fails at once
// does not keep the machine busy.
constexpr auto shortest_round = std::chrono::seconds(2);

int supervised(const std::function<int()>& command, double call_timeout_seconds, bool again_once_serving)
{
    void* page = mmap(nullptr, sizeof(Where), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED) {
        say("cannot start the module supervisor: " + std::string(std::strerror(errno)));
        return 1;
    }
    where = new (page) Where();
    // The parent's way out: the page goes with the watch.
    const auto done = [page](int status) {
        where = &unsupervised_where;
        munmap(page, sizeof(Where));
        return status;
    };
    for (;;) {
        int ended[2] = {-1, -1};
        if (pipe2(ended, O_CLOEXEC) != 0) {
            say("cannot start the module supervisor: " + std::string(std::strerror(errno)));
            return done(1);
        }
        std::fflush(nullptr); // nothing buffered goes out twice
        const auto  started = std::chrono::steady_clock::now();
        const pid_t child   = fork();
        if (child < 0) {
            say("cannot start the module supervisor: " + std::string(std::strerror(errno)));
            return done(1);
        }
        if (child == 0) {
            close(ended[0]);
            catch_faults();
            return command();
        }
        close(ended[1]);
        int        status  = 0;
        const bool overran = watch_child(child, ended[0], call_timeout_seconds, status);
        close(ended[0]);
        std::string message;
        int         number = 0;
        if (overran) {
            message = module_call_failure(overrun_text(call_timeout_seconds));
        } else if (WIFEXITED(status)) {
            return done(WEXITSTATUS(status));
        } else {
            number = WIFSIGNALED(status) ? WTERMSIG(status) : SIGKILL;
            if (const char* name = fault_name(number))
                message = module_call_failure("crashed (" + std::string(name) + ")");
        }
        if (message.empty()) {
            // A stop, or the host's own fault: this process ends the same way.
            signal(number, SIG_DFL);
            kill(getpid(), number);
            return done(128 + number);
        }
        say(message);
        put_aside_right(*where);
        const int port = where->serving_port.load(std::memory_order_acquire);
        if (!again_once_serving || port <= 0) return done(1);

        // The next run starts from the start, knowing what failed.
        const int32_t restarts = where->restarts + 1;
        Where&        next     = *new (page) Where();
        next.restarts          = restarts;
        next.port              = port;
        copy_name(next.failure, message.c_str());
        say("serve: the panel starts again from the flight's start (" + std::to_string(next.restarts) +
            (next.restarts == 1 ? " restart)" : " restarts)"));
        std::this_thread::sleep_until(started + shortest_round);
    }
}

#endif

} // namespace panelhost
