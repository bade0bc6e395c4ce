// command_line.cpp - messages and help requests of the commands.
#include "panelhost/core/command_line.h"

#include "panelhost/core/message.h"

namespace panelhost {

int command_failed(const std::string& message)
{
    say(message);
    return 1;
}

bool wants_help(const std::vector<std::string>& args)
{
    for (const std::string& a : args)
        if (a == "--help" || a == "-h") return true;
    return false;
}

} // namespace panelhost
