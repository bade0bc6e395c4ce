// serve.cpp - `panelhost serve`: the panel live in a web browser until the
// user stops it (Ctrl-C, or SIGTERM).
//
// The stop signals are blocked in every thread and taken by one thread of
// their own, so that a stop ends the frames and the handlers in order and
// the gauges are removed as at the end of render.
#include "panelhost/commands/commands.h"

#include <pthread.h>
#include <signal.h>

#include <cstdint>
#include <cstdio>
#include <thread>

#include "panelhost/commands/serve_options.h"
#include "panelhost/core/command_line.h"
#include "panelhost/core/message.h"
#include "panelhost/core/supervisor.h"
#include "panelhost/serve/live_panel.h"
#include "panelhost/serve/panel_server.h"

namespace panelhost {

int serve_command(const std::vector<std::string>& args)
{
    ServeCommandOptions options;
    std::string         error;
    const Parsed        parsed = parse_serve_options(args, options, error);
    if (parsed == Parsed::usage_error) return usage_failed(error);
    if (parsed == Parsed::help) {
        std::fputs(serve_help().c_str(), stdout);
        return 0;
    }

    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr); // the threads started from here on inherit it
    signal(SIGPIPE, SIG_IGN);                           // a browser that goes away mid-answer

    // Started again after a gauge failed: on the port the page knows.
    const EarlierRuns earlier = earlier_runs();
    if (earlier.restarts > 0) options.port = earlier.port;

    LivePanel panel(
        {options.panel, options.flight, options.gauges, options.cwd, options.fps, options.paused, options.edit});
    if (!panel.open(error)) return command_failed(error);
    if (!fits_in_memory(panel.config(), options.panel, error)) return command_failed(error);
    PanelServer server(panel, options.fps);
    if (!server.start(options.address, options.port, error, options.allowed_hosts))
        return command_failed("serve: " + error);
    serving_on(server.port());
    const bool        v6   = options.address.find(':') != std::string::npos;
    const std::string host = v6 ? "[" + options.address + "]" : options.address;
    if (earlier.restarts == 0)
        std::printf("%s\n", escaped("serving " + options.panel + " on http://" + host + ":" +
                                    std::to_string(server.port()) + "/ (Ctrl-C stops)")
                                .c_str());
    std::fflush(stdout);
    if (options.address != loopback_address && earlier.restarts == 0)
        say("serve: listening on " + options.address + ": whoever reaches it can drive the panel");

    std::thread stopper([&server, stop_signals] {
        int signal_number = 0;
        sigwait(&stop_signals, &signal_number);
        server.request_stop();
    });
    const bool  ran = server.wait(error);
    server.stop();
    pthread_kill(stopper.native_handle(), SIGTERM); // wakes it if no signal came (the panel failed)
    stopper.join();
    if (!ran) return command_failed(error);
    return 0;
}

} // namespace panelhost
