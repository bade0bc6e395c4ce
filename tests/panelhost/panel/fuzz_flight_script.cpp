// fuzz_flight_script - libFuzzer harness for the flight script reader and
// the keyframe interpolation.
//
// Each input is the whole flight. The reader must accept or refuse it with
// a message naming the file; what it accepts must be flyable: finite times
// from 0 that never go back, events in time order within the flight, and
// between two finite keys every value finite and between them.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "panelhost/panel/flight.h"

namespace {

void require(bool condition, const char* what)
{
    if (condition) return;
    std::fprintf(stderr, "fuzz_flight_script: broken invariant: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    panelhost::Flight flight;
    std::string       error;
    if (!panelhost::parse_flight(text, "fuzz.txt", flight, error)) {
        require(error.rfind("fuzz.txt", 0) == 0, "a refusal names the file");
        return 0;
    }
    require(std::isfinite(flight.end_time) && flight.end_time >= 0.0, "the flight ends at a finite time from 0");
    double previous = 0.0;
    for (const panelhost::FlightEvent& e : flight.events) {
        require(e.time >= previous && e.time <= flight.end_time, "events in time order within the flight");
        previous = e.time;
    }
    for (const panelhost::FlightTrack& track : flight.tracks) {
        require(!track.keys.empty(), "a track has a key");
        for (std::size_t i = 0; i < track.keys.size(); ++i) {
            const panelhost::FlightKey& k = track.keys[i];
            require(std::isfinite(k.time) && k.time >= 0.0 && k.time <= flight.end_time, "keys within the flight");
            if (i + 1 == track.keys.size()) continue;
            const panelhost::FlightKey& next = track.keys[i + 1];
            require(next.time >= k.time, "keys in time order");
            if (!std::isfinite(k.value) || !std::isfinite(next.value) || next.time == k.time) continue;
            const double low = std::min(k.value, next.value), high = std::max(k.value, next.value);
            for (const double f : {0.0, 0.25, 0.5, 0.999}) {
                const double t = k.time + f * (next.time - k.time);
                if (t >= next.time) continue;
                const std::optional<double> v = panelhost::track_value(track, t);
                require(v.has_value(), "a value from the first key on");
                if (panelhost::track_key_at(track, t) != &k) continue; // another key of the same time wins
                require(std::isfinite(*v) && *v >= low && *v <= high, "between two finite keys, finite and between");
            }
        }
    }
    // The render command counts frames before it converts the count.
    for (const int fps : {1, 60}) require(panelhost::frame_count(flight.end_time, fps) >= 1.0, "at least one frame");
    return 0;
}
