// window_mosaic.cpp - a frame's windows side by side.
#include "panelhost/compose/window_mosaic.h"

#include <algorithm>

namespace panelhost {

// Sets a frame's windows in one row and paints their pictures into a single image. The plan has to
// succeed first: it fixes each window's left edge, the picture's size and the background, and
// compose then reads these for frame after frame without changing them. Pictures are matched to
// left edges by index alone.
bool WindowMosaic::plan(const std::vector<const PanelWindow*>& windows, long long max_side, std::string& error)
{
    long long width = 0, height = 0;
    lefts_.clear();
    for (const PanelWindow* w : windows) {
        if (!lefts_.empty()) width += mosaic_gap;
        // Windows 300 and 200 wide get lefts 0 and 304, and a total of 504. The total is summed in
        // 64 bits, and a left is held to one past the limit, so that the cast fits an int even for
        // a row that is refused below.
        lefts_.push_back(static_cast<int>(std::min(width, max_side + 1)));
        width += w->frame_width;
        height = std::max<long long>(height, w->frame_height);
    }
    if (width > max_side || height > max_side) {
        error = "render: the " + std::to_string(windows.size()) + " window" + (windows.size() == 1 ? "" : "s") +
                " side by side take " + std::to_string(width) + " x " + std::to_string(height) + " pixels; at most " +
                std::to_string(max_side) +
                " a side (draw fewer with --window or --vcockpit, or take a smaller "
                "--scale)";
        return false;
    }
    // No windows at all still give a picture of 1 x 1.
    width_  = static_cast<int>(std::max(width, 1LL));
    height_ = static_cast<int>(std::max(height, 1LL));
    if (!windows.empty()) std::copy(windows.front()->background, windows.front()->background + 3, background_);
    return true;
}

Surface WindowMosaic::compose(const std::vector<cairo_surface_t*>& pictures, std::string& error) const
{
    Surface mosaic(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_));
    if (cairo_surface_status(mosaic.get()) != CAIRO_STATUS_SUCCESS) {
        error = "render: the frame's windows in one picture: " +
                std::string(cairo_status_to_string(cairo_surface_status(mosaic.get())));
        return nullptr;
    }
    const Context cr(cairo_create(mosaic.get()));
    cairo_set_source_rgb(cr.get(), background_[0] / 255.0, background_[1] / 255.0, background_[2] / 255.0);
    cairo_paint(cr.get());
    for (std::size_t i = 0; i < pictures.size() && i < lefts_.size(); ++i) {
        cairo_set_source_surface(cr.get(), pictures[i], lefts_[i], 0);
        cairo_paint(cr.get());
    }
    return mosaic;
}

} // namespace panelhost
