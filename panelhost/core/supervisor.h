// supervisor.h - module code runs supervised: a module that crashes, or a
// call into it that does not return within its bound, is reported with the
// module, the gauge, the element and the callback or phase that it was in,
// never as a bare signal or a hang:
//
//   panelhost: KVX!select1: the update callback of element 3 crashed (SIGSEGV)
//   panelhost: KVX!select1: the update callback of element 3 did not return within 5 s
//
// Every call into a module goes through a ModuleCall, which says where the
// run is before the call and where it was after it. supervised() runs a
// whole command under a watch of those records:
//
//   elsewhere than on Windows  the command runs in a child process that keeps
//                              the record in a page shared with its parent;
//                              the parent waits, stops a call that overruns,
//                              and says where the child died. The child writes
//                              to the standard streams itself, so nothing it
//                              printed or wrote before is lost.
//   on Windows                 the command runs in this process; a handler of
//                              the processor's faults and a watchdog thread
//                              read the record, say where, and end the run.
//
// A crash or an overrun ends the command with status 1, as any refused run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "panelhost/core/boundary.h"

namespace panelhost {

class Module;

// What the host runs of a module. The texts say it in a message.
enum class ModuleCallKind : uint8_t {
    none,               // host code
    load,               // the system's loader, opening the module file
    unload,             // the system's loader, closing it
    init,               // the module's init routine
    deinit,             // the module's deinit routine
    gauge_callback,     // a gauge callback with a service code (the call's number)
    query_routine,      // a gauge's own routines, standing in for the phases
    install_routine,    //
    initialize_routine, //
    update_routine,     //
    draw_routine,       //
    kill_routine,       //
    element_callback,   // an element's callback in the update pass (number: the element's pos)
    mouse_callback,     // a click area's callback (number: its place in the mouse list)
};

// Marks one call into a module for its length. Nested calls (a routine that
// asks for an element-list phase, whose element callbacks run within it)
// each say where they are and give the outer one back when they return.
class ModuleCall {
public:
    ModuleCall(const Module& module, ModuleCallKind kind, const GAUGEHDR* gauge = nullptr, int32_t number = 0);
    // The loader's calls, before there is a Module: named by the file.
    ModuleCall(const std::string& module_path, ModuleCallKind kind);
    ~ModuleCall();
    ModuleCall(const ModuleCall&)            = delete;
    ModuleCall& operator=(const ModuleCall&) = delete;

private:
    const void*     outer_module_;
    const GAUGEHDR* outer_gauge_;
    ModuleCallKind  outer_kind_;
    int32_t         outer_number_;
};

// How long one call into a module may take before the run is stopped.
inline constexpr double default_call_timeout_seconds = 5.0;
inline constexpr char   call_timeout_option[]        = "--call-timeout";

// The message for a run that ended in a module: "KVX!select1: the update
// callback of element 3 " followed by `what` ("crashed (SIGSEGV)"). Empty
// where no module call was running.
std::string module_call_failure(const std::string& what);

// Runs `command` supervised and returns its status, or 1 with the message
// said where a module crashed or overran `call_timeout_seconds`. A run that
// ends by a signal outside module code (a stop, the host's own fault) ends
// this process the same way.
//
// With `again_once_serving`, a run that has said serving_on() and then
// fails in module code is said and started again from its start, on the
// same port, so that a server outlives the gauge that failed (elsewhere
// than on Windows, where a fault ends the process).
int supervised(const std::function<int()>& command, double call_timeout_seconds, bool again_once_serving = false);

// The run serves on `port` from now on (see supervised()).
void serving_on(int port);

// Files that a run makes aside before it puts them in place (render's
// hidden run folder): where module code ends the run, the supervisor moves
// the folder's files into `keep_in`, or removes the folder where `keep_in`
// is empty (the files would take an earlier run's place), removes the file
// `also_remove` (an animation made aside) either way, and says which.
// made_aside_done() once they are in place.
void made_aside(const std::string& folder, const std::string& keep_in, const std::string& also_remove);
void made_aside_done();

// What a run that the supervisor started again knows of the runs before it.
struct EarlierRuns {
    int         restarts = 0; // 0 in the first run
    std::string failure;      // the latest module failure, as said
    int         port = 0;     // the port that the runs before served on
};
EarlierRuns earlier_runs();

// Takes `--call-timeout SECONDS` out of a command's words, into `seconds`.
// False with `error` where the value is not a number above 0.
bool take_call_timeout(std::vector<std::string>& args, double& seconds, std::string& error);

} // namespace panelhost
