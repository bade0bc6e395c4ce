// window_frame_files.cpp - each window's frames, drawn and encoded only where the
// window changed.
#include "panelhost/output/window_frame_files.h"

#include "panelhost/compose/window_overlay.h"

namespace panelhost {

// Asks the gauge cache on each call whether the window changed, and queues a repeat of the last
// frame where it did not and one was drawn. Otherwise it draws the window, keeps a copy for
// latest() where asked, and moves the picture to the pool. Streams are keyed by the window's
// address, so a PanelWindow must stay in place between calls.
bool WindowFrameFiles::write(const PanelWindow& window, const std::vector<Placement>& placements,
                             GaugePictureCache& pictures, const std::string& path, bool overlay, std::string& error)
{
    const bool changed        = pictures.window_changed(window, placements);
    const auto [found, added] = streams_.try_emplace(&window);
    Stream& stream            = found->second;
    // try_emplace has already grown the map, so the first window gets 0 and the second 1.
    if (added) stream.number = static_cast<int>(streams_.size()) - 1;
    if (!changed && stream.drawn) return writer_.write_unchanged(stream.number, path, error);
    Surface picture = draw_window(window, placements, pictures, error);
    if (picture == nullptr) return false;
    if (overlay) draw_window_overlay(picture.get(), window, placements);
    ++windows_drawn_;
    stream.drawn = true;
    if (keep_pictures_) {
        stream.picture = surface_copy(picture.get()); // the writer's workers and the caller never share one
        if (stream.picture == nullptr) {
            error = "render: no room for a copy of the frame";
            return false;
        }
    }
    return writer_.write(stream.number, std::move(picture), path, error);
}

cairo_surface_t* WindowFrameFiles::latest(const PanelWindow& window) const
{
    const auto found = streams_.find(&window);
    return found == streams_.end() ? nullptr : found->second.picture.get();
}

} // namespace panelhost
