// fuzz_probe_script - libFuzzer harness for the probe script reader, and
// the host's rules for the values that a script sets.
//
// Each input is a whole script. Every line is read; a line the reader
// takes and that sets something (set, named, fail) goes to a host without
// a module, which takes it or refuses it with a message. Nothing may crash
// and every refusal must say why.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "panelhost/core/host.h"
#include "panelhost/core/probe_script.h"
#include "panelhost/core/text_file.h"

namespace {

void require(bool condition, const char* what)
{
    if (condition) return;
    std::fprintf(stderr, "fuzz_probe_script: broken invariant: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream    in(std::string(reinterpret_cast<const char*>(data), size));
    panelhost::LineReader lines(in);
    panelhost::Host       host;
    std::string           line;
    while (lines.next(line)) {
        panelhost::ProbeLine read;
        std::string          error;
        if (!panelhost::read_probe_line(line, read, error)) {
            require(!error.empty(), "a refused line says why");
            continue;
        }
        if (read.blank) continue;
        bool ok = true;
        switch (read.verb) {
        case panelhost::ProbeVerb::set: ok = host.set_variable(read.name, read.value, error); break;
        case panelhost::ProbeVerb::named: ok = host.write_named(read.name, read.value, error); break;
        case panelhost::ProbeVerb::fail: ok = host.set_failure(read.name, read.on, error); break;
        default: break;
        }
        require(ok || !error.empty(), "a refused value says why");
    }
    return 0;
}
