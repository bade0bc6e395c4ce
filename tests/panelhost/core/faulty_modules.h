// faulty_modules.h - where the test build puts the module files whose code
// goes wrong (faulty_module.cpp), and the call bound the tests run them with.
#pragma once

#include <string>

#include "tests/support/probe_runner.h"

namespace supervise_tests {

// faulty_VARIANT + the module suffix: crash, loop or init.
inline std::string faulty_module(const std::string& variant)
{
    return std::string(FAULTY_MODULE_DIR) + "/faulty_" + variant + test_support::module_suffix();
}

// Short, so that a call that never returns ends the run soon.
inline constexpr char call_timeout[] = "0.5";

} // namespace supervise_tests
