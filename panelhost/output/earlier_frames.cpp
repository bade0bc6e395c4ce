// earlier_frames.cpp - an earlier render's files cleared from --out.
#include "panelhost/output/earlier_frames.h"

#include <string_view>
#include <system_error>
#include <vector>

namespace panelhost {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view frame_kinds[] = {"window", "vcockpit"};
constexpr std::string_view sheet_name = "contact_sheet.png";
constexpr std::string_view frame_suffix = "NN_NNNN.png"; // N: a digit

bool is_frame_name(std::string_view name)
{
    for (const std::string_view kind : frame_kinds) {
        if (name.size() != kind.size() + frame_suffix.size() || name.substr(0, kind.size()) != kind) continue;
        const std::string_view rest = name.substr(kind.size());
        bool fits = true;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            const char want = frame_suffix[i];
            fits = fits && (want == 'N' ? rest[i] >= '0' && rest[i] <= '9' : rest[i] == want);
        }
        if (fits) return true;
    }
    return false;
}

// Removes the file if it is a regular file (a link is not followed); false
// with a message only where one is there and stays.
bool remove_file(const fs::path& file, long long& removed, std::string& error)
{
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) return true;
    if (!fs::remove(file, ec) || ec) {
        error = "render: cannot remove " + file.string() + (ec ? ": " + ec.message() : std::string());
        return false;
    }
    ++removed;
    return true;
}

} // namespace

bool is_render_output_name(const std::string& name) { return name == sheet_name || is_frame_name(name); }

long long remove_earlier_frames(const fs::path& out, const fs::path& animation, std::string& error)
{
    long long removed = 0;
    std::error_code ec;
    std::vector<fs::path> earlier; // listed first: the folder is not changed while it is read
    if (fs::is_directory(out, ec)) {
        for (fs::directory_iterator it(out, ec), end; !ec && it != end; it.increment(ec)) {
            if (is_render_output_name(it->path().filename().string())) earlier.push_back(it->path());
        }
        if (ec) {
            error = "render: cannot read the folder " + out.string() + ": " + ec.message();
            return -1;
        }
    }
    for (const fs::path& file : earlier) {
        if (!remove_file(file, removed, error)) return -1;
    }
    if (!animation.empty() && !remove_file(animation, removed, error)) return -1;
    return removed;
}

} // namespace panelhost
