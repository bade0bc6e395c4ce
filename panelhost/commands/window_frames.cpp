// window_frames.cpp - each window's frames, drawn and encoded only where the
// window changed.
#include "panelhost/commands/window_frames.h"

#include <fstream>
#include <iterator>

#include "panelhost/commands/window_overlay.h"
#include "panelhost/draw/output_file.h"
#include "panelhost/draw/png.h"

namespace panelhost {

// Writes one window's frame by the cheapest way open: where nothing changed and the last frame
// reached its file, that file's bytes are copied to the new path; otherwise the window is drawn,
// overlaid if asked, and encoded. The picture and path kept for each window carry this from one
// call to the next.
bool WindowFrames::write(const PanelWindow& window, const std::vector<Placement>& placements, FramePictures& pictures,
                         const std::string& path, bool overlay, std::string& error)
{
    const bool changed = pictures.window_changed(window, placements);
    Latest& latest = latest_[&window];
    if (!changed && latest.picture != nullptr && !latest.path.empty()) {
        if (!write_same_frame(latest.path, path, error)) return false;
        latest.path = path;
        return true;
    }
    // Cleared first, so that a failed drawing or encoding leaves no path and the next call draws
    // afresh even where nothing changed.
    latest = Latest{};
    latest.picture = draw_window(window, placements, pictures, error);
    if (latest.picture == nullptr) return false;
    if (overlay) draw_window_overlay(latest.picture.get(), window, placements);
    ++windows_drawn_;
    if (!write_png(latest.picture.get(), path, error)) return false;
    latest.path = path;
    return true;
}

cairo_surface_t* WindowFrames::latest(const PanelWindow& window) const
{
    // find, unlike operator[], adds no entry for a window never written.
    const auto found = latest_.find(&window);
    return found == latest_.end() ? nullptr : found->second.picture.get();
}

bool write_same_frame(const std::string& previous, const std::string& path, std::string& error)
{
    std::ifstream in(previous, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that could not be opened has failbit without eofbit and ends here, before the output
    // is opened.
    if (!in.good() && !in.eof()) {
        error = "cannot read " + previous + " again";
        return false;
    }
    OutputFile file;
    if (!file.open(path, error)) return false;
    if (!file.write(bytes.data(), bytes.size())) return file.fail("", error);
    return file.commit(error);
}

} // namespace panelhost
