// window_frame_files.cpp - each window's frames, drawn and encoded only where the
// window changed.
#include "panelhost/output/window_frame_files.h"

#include <algorithm>
#include <cstring>

#include "panelhost/compose/window_overlay.h"

namespace panelhost {

namespace {

// A picture of its own for the caller, so that the writer's workers and the
// caller never share a surface.
Surface copy_of(cairo_surface_t* picture)
{
    cairo_surface_flush(picture);
    const int w = cairo_image_surface_get_width(picture);
    const int h = cairo_image_surface_get_height(picture);
    Surface copy(cairo_image_surface_create(cairo_image_surface_get_format(picture), w, h));
    if (cairo_surface_status(copy.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    const int from_stride = cairo_image_surface_get_stride(picture);
    const int to_stride = cairo_image_surface_get_stride(copy.get());
    const unsigned char* from = cairo_image_surface_get_data(picture);
    unsigned char* to = cairo_image_surface_get_data(copy.get());
    for (int y = 0; y < h; ++y)
        std::memcpy(to + std::size_t(y) * to_stride, from + std::size_t(y) * from_stride,
                    std::size_t(std::min(from_stride, to_stride)));
    cairo_surface_mark_dirty(copy.get());
    return copy;
}

} // namespace

bool WindowFrameFiles::write(const PanelWindow& window, const std::vector<Placement>& placements,
                             GaugePictureCache& pictures, const std::string& path, bool overlay, std::string& error)
{
    const bool changed = pictures.window_changed(window, placements);
    const auto [found, added] = streams_.try_emplace(&window);
    Stream& stream = found->second;
    if (added) stream.number = static_cast<int>(streams_.size()) - 1;
    if (!changed && stream.drawn) return writer_.write_unchanged(stream.number, path, error);
    Surface picture = draw_window(window, placements, pictures, error);
    if (picture == nullptr) return false;
    if (overlay) draw_window_overlay(picture.get(), window, placements);
    ++windows_drawn_;
    stream.drawn = true;
    if (keep_pictures_) {
        stream.picture = copy_of(picture.get());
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
