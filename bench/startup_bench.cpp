// startup_bench.cpp - what it costs to start panelhost: a probe run of the
// KVX module with an empty script, the program started as a user starts it
// (a new process, its libraries loaded, the module file loaded and
// unloaded; a probe without a render line does not load the drawing
// library), against starting a program that does nothing.
//
//   startup.probe          panelhost probe KVX.so, nothing on its standard input
//   startup.probe@floor    /bin/true, started and waited for the same way
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the program with its standard streams on /dev/null; false where it
// does not start or does not end with status 0.
bool run(const std::vector<std::string>& command)
{
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    for (const int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t     pid     = 0;
    const int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void start(benchmark::State& state, const std::vector<std::string>& command)
{
    for (auto _ : state)
        if (!run(command)) state.SkipWithError(("cannot run " + command.front()).c_str());
}

const bool registered = [] {
    const std::vector<std::string> probe = {BENCH_PANELHOST, "probe", std::string(BENCH_GAUGES_DIR) + "/KVX.so"};
    benchmark::RegisterBenchmark("startup.probe", start, probe)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("startup.probe@floor", start, std::vector<std::string>{"/bin/true"})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    return true;
}();

} // namespace
