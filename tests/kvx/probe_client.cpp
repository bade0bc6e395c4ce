/*
 * Writes the script lines that place the aircraft, runs a script through panelhost with the given
 * folder as working directory, and picks the string texts out of the JSON it prints.
 */
#include "tests/kvx/probe_client.h"

#include <cstdio>

namespace kvx_test {

ProbeRun run_probe(const TempFolder& folder, const std::string& script)
{
    ProbeRun run = test_support::run_panelhost({"probe", test_support::module_file("KVX"), "--cwd", folder.path().string()},
                                          {.script = script});
    for (const std::string& line : run.unreadable) {
        run.err += "unreadable output line: " + line + "\n";
        run.status = -1;
    }
    return run;
}

std::string set_position(double lat_deg, double lon_east_deg)
{
    // Seventeen significant digits let the reader recover the same double.
    char text[160];
    std::snprintf(text, sizeof text, "set 71 %.17g\nset 72 %.17g\n", lat_deg / 360.0 * 40007000.0,
                  lon_east_deg / 360.0 * 281474976710656.0);
    return text;
}

std::vector<std::string> texts(const Json& print)
{
    std::vector<std::string> out;
    for (const auto& e : print["elements"].array)
        if (e["kind"].string == "string") out.push_back(e["text"].string);
    return out;
}

} // namespace kvx_test
