// command_line.cpp - messages and help requests of the commands.
#include "panelhost/core/command_line.h"

#include <cstdio>

namespace panelhost {

int command_failed(const std::string& message)
{
    std::fprintf(stderr, "panelhost: %s\n", message.c_str());
    return 1;
}

bool wants_help(const std::vector<std::string>& args)
{
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") return true;
    return false;
}

} // namespace panelhost
