// serve.cpp - `panelhost serve`: the panel live in a web browser until the
// user stops it (Ctrl-C, or SIGTERM).
//
// The stop signals are blocked in every thread and taken by one thread of
// their own, so that a stop ends the frames and the handlers in order and
// the gauges are removed as at the end of render.
#include "panelhost/commands/commands.h"

#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <thread>

#include "panelhost/commands/serve_options.h"
#include "panelhost/core/supervisor.h"
#include "panelhost/serve/live_panel.h"
#include "panelhost/serve/panel_server.h"

namespace panelhost {

int serve_command(const std::vector<std::string>& args)
{
    ServeCommandOptions options;
    std::string error;
    if (!parse_serve_options(args, options, error)) {
        std::fprintf(stderr, "panelhost: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(serve_usage, stdout);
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

    LivePanel panel(options);
    if (!panel.open(error)) {
        std::fprintf(stderr, "panelhost: %s\n", error.c_str());
        return 1;
    }
    PanelServer server(panel, options.fps);
    if (!server.start(options.address, options.port, error)) {
        std::fprintf(stderr, "panelhost: serve: %s\n", error.c_str());
        return 1;
    }
    serving_on(server.port());
    const bool v6 = options.address.find(':') != std::string::npos;
    if (earlier.restarts == 0)
        std::printf("serving %s on http://%s%s%s:%d/ (Ctrl-C stops)\n", options.panel.c_str(), v6 ? "[" : "",
                    options.address.c_str(), v6 ? "]" : "", server.port());
    if (options.address != loopback_address && earlier.restarts == 0)
        std::fprintf(stderr, "panelhost: serve: listening on %s: whoever reaches it can drive the panel\n",
                     options.address.c_str());
    std::fflush(stdout);

    std::thread stopper([&server, stop_signals] {
        int signal_number = 0;
        sigwait(&stop_signals, &signal_number);
        server.request_stop();
    });
    const bool ran = server.wait(error);
    server.stop();
    pthread_kill(stopper.native_handle(), SIGTERM); // wakes it if no signal came (the panel failed)
    stopper.join();
    if (!ran) {
        std::fprintf(stderr, "panelhost: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace panelhost
