// library_fixture.h - the host library with the fixture module loaded, for
// the tests that drive the library directly: gauges by name, variables and
// failures set as a script sets them, and a gauge's print read back.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "panelhost/core/gauge.h"
#include "panelhost/core/print.h"
#include "tests/support/probe_runner.h"

namespace panelhost_test {

struct Fixture {
    panelhost::Host    host;
    panelhost::Module* module = nullptr;

    Fixture()
    {
        std::string error;
        module = host.load_module(test_support::module_file("fixture"), error);
        EXPECT_NE(module, nullptr) << error;
    }

    GAUGEHDR& header(const char* name) { return *module->find_gauge(name); }

    void set(const char* name, double value)
    {
        std::string error;
        EXPECT_TRUE(host.set_variable(name, value, error)) << error;
    }
    void fail(const char* key, bool on)
    {
        std::string error;
        EXPECT_TRUE(host.set_failure(key, on, error)) << error;
    }
};

inline panelhost::Json printed(const panelhost::Gauge& gauge)
{
    panelhost::Json json;
    std::string     error;
    EXPECT_TRUE(panelhost::parse_json(panelhost::print_gauge(gauge, {}), json, error)) << error;
    return json;
}

} // namespace panelhost_test
