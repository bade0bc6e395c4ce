// probe_client.h - runs `panelhost probe` on the built KVX module and reads
// the JSON lines it prints.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvx_test {

// A parsed JSON value: enough of JSON for the probe's lines.
struct Json {
    enum class Kind { null, boolean, number, string, array, object } kind = Kind::null;
    bool                        boolean = false;
    double                      number = 0.0;
    std::string                 string;
    std::vector<Json>           array;
    std::map<std::string, Json> object;

    const Json& operator[](const std::string& key) const; // null value when absent
    const Json& operator[](std::size_t index) const;      // null value when absent
};

// Parses one JSON text; false (and a message) when it is not valid JSON.
bool parse_json(const std::string& text, Json& value, std::string& error);

struct ProbeRun {
    int                      status = -1; // exit status of panelhost
    std::vector<Json>        prints;      // one per `print` line
    std::string              errors;      // what panelhost wrote to stderr
};

// A folder of its own under the system's temporary folder, removed with the
// object; optionally holding a kvx.dat with the given text.
class Folder {
public:
    Folder();
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path path_;
};

// Runs the script against $GAUGES_DIR/KVX.so with `--cwd folder`.
ProbeRun run_probe(const Folder& folder, const std::string& script);

// The repository's root folder.
std::string source_dir();

// Script values for an aircraft position in degrees, longitude positive
// east as the simulator gives it.
std::string set_position(double lat_deg, double lon_east_deg);

// The texts of the string elements of one printed gauge, in drawing order.
std::vector<std::string> texts(const Json& print);

} // namespace kvx_test
