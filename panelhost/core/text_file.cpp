// text_file.cpp - whole files and their lines.
#include "panelhost/core/text_file.h"

#include <fstream>
#include <sstream>

namespace panelhost {

bool read_text_file(const std::string& path, const std::string& what, std::string& text, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open the " + what;
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        error = path + ": cannot read the " + what;
        return false;
    }
    text = buffer.str();
    return true;
}

bool LineReader::next(std::string& line)
{
    if (!std::getline(in_, line)) return false;
    ++number_;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

bool LineParser::fail_at(int line, const std::string& message)
{
    error_ = file_ + ":" + std::to_string(line) + ": " + message;
    return false;
}

bool LineParser::fail_file(const std::string& message)
{
    error_ = file_ + ": " + message;
    return false;
}

} // namespace panelhost
