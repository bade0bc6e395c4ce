// text_file.cpp - whole files and their lines.
#include "panelhost/core/text_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

namespace panelhost {

namespace {

constexpr std::string_view utf8_byte_order_mark = "\xEF\xBB\xBF";

} // namespace

bool read_text_file(const std::string& path, const std::string& what, std::string& text, std::string& error)
{
    // A folder opens for reading like a file on some systems, and reads as
    // nothing.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": is a folder, not a " + what;
        return false;
    }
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
    if (number_ == 1 && std::string_view(line).substr(0, utf8_byte_order_mark.size()) == utf8_byte_order_mark)
        line.erase(0, utf8_byte_order_mark.size());
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

bool LineParser::fail_at(int line, const std::string& message)
{
    return fail_file_text(file_ + ":" + std::to_string(line) + ": " + message);
}

bool LineParser::fail_file(const std::string& message) { return fail_file_text(file_ + ": " + message); }

bool LineParser::fail_file_text(const std::string& mistake)
{
    mistakes_.add(mistake);
    error_ = every_mistake_ ? mistakes_.text() : mistake;
    return false;
}

} // namespace panelhost
