// windows_host.h - a small Windows host for the tests of the built module
// files: it loads a .gau with LoadLibrary, finds its two exports with
// GetProcAddress, puts a service table of its own into ImportTable, serves
// simulator variables by token, and walks a gauge's element tree.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "panelhost/core/boundary.h"
#include "tests/support/probe_runner.h"

namespace windows_test {

using test_support::gauges_dir;
using test_support::source_dir;

// The whole of a file; empty when it cannot be read.
std::vector<uint8_t> read_file(const std::string& path);

// Simulator variables as the service table serves them: a double, or a
// 32-bit integer in the low half of the value field. Unset tokens read 0.
struct Simulator {
    std::map<int32_t, VAR_VALUE> values;

    void set(int32_t token, double value);
    void set_int32(int32_t token, uint32_t value);
};

// A module file loaded as the simulator loads it: ImportTable filled, the
// init routine called; on destruction the deinit routine and FreeLibrary.
// Only one is loaded at a time.
class LoadedModule {
public:
    LoadedModule(const std::string& name, Simulator& simulator); // gauges_dir()/<name>.gau
    ~LoadedModule();
    LoadedModule(const LoadedModule&)            = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    bool               loaded() const { return linkage_ != nullptr; }
    const std::string& error() const { return error_; }
    HMODULE            handle() const { return handle_; }
    GAUGESLINKAGE&     linkage() const { return *linkage_; }

    std::vector<std::string> gauge_names() const;
    GAUGEHDR*                gauge(const std::string& name) const; // null when there is none

private:
    HMODULE        handle_  = nullptr;
    GAUGESLINKAGE* linkage_ = nullptr;
    GAUGESIMPORT*  imports_ = nullptr;
    std::string    error_;
};

// Every element of a gauge's tree, depth first from the root, an element
// before its next elements; each element once.
std::vector<ELEMENT_HEADER*> elements_of(const GAUGEHDR& gauge);

// The bitmap ids that an element draws: its own, the pictures of an icon,
// and the mask (id + 1) of a sprite or a moving image.
std::vector<int32_t> bitmaps_of(const ELEMENT_HEADER& element);

// The text that a string element's callback writes into a buffer of
// `capacity` bytes; `overrun` tells whether a byte past it changed.
struct Text {
    std::string text;
    bool        terminated = false; // a NUL within the capacity
    bool        overrun    = false;
};
Text update_text(ELEMENT_STRING& element, std::size_t capacity = 64);

// A click at a dial point on the first child rectangle whose box holds it;
// false when none does or it has no callback.
bool click(GAUGEHDR& gauge, int32_t x, int32_t y);

} // namespace windows_test
