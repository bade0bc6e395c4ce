// earlier_frames.cpp - an earlier render's files found in --out.
#include "panelhost/output/earlier_frames.h"

#include <string_view>
#include <system_error>
#include <vector>

namespace panelhost {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view frame_kinds[] = {"window", "vcockpit"};
constexpr std::string_view sheet_name    = "contact_sheet.png";
constexpr std::string_view frame_suffix  = "NN_NNNN.png"; // N: a digit

bool is_frame_name(std::string_view name)
{
    for (const std::string_view kind : frame_kinds) {
        // The length is compared first, so that frame_suffix[i] below stays in range:
        // window01_0042.png has 6 + 11 = 17 characters, a vcockpit name 19.
        if (name.size() != kind.size() + frame_suffix.size() || name.substr(0, kind.size()) != kind) continue;
        const std::string_view rest = name.substr(kind.size());
        bool                   fits = true;
        for (std::size_t i = 0; i < rest.size(); ++i) {
            const char want = frame_suffix[i];
            fits            = fits && (want == 'N' ? rest[i] >= '0' && rest[i] <= '9' : rest[i] == want);
        }
        if (fits) return true;
    }
    return false;
}

} // namespace

bool is_render_output_name(const std::string& name) { return name == sheet_name || is_frame_name(name); }

bool list_earlier_frames(const fs::path& out, std::vector<fs::path>& earlier, std::string& error)
{
    earlier.clear();
    std::error_code ec;
    // A path that is missing or no folder gives an empty list, not a failure.
    if (!fs::is_directory(out, ec)) return true;
    // increment(ec) puts a failed read in ec instead of throwing; the check after the loop tells
    // that from a plain end.
    for (fs::directory_iterator it(out, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        // symlink_status looks at the link itself, so a link to a regular file is left out. An
        // entry whose status cannot be read is passed over, as kind is kept apart from ec.
        if (is_render_output_name(it->path().filename().string()) && fs::is_regular_file(it->symlink_status(kind)))
            earlier.push_back(it->path());
    }
    if (ec) {
        error = "render: cannot read the folder " + out.string() + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace panelhost
