// contact_sheet.h - every Nth frame at half size, each labelled with its
// time, in one picture, and the last frame after them where N does not land
// on it, so that the sheet always ends on the last frame. A frame is every
// window drawn, at half size, left to right in the order they are drawn,
// sheet_window_gap pixels apart; where they would be wider than
// max_sheet_width the windows flow on to the next row of the frame's cell.
// Cells go four to a row, fewer where four would be wider than
// max_sheet_width, and the next cells flow on to the next row.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "panelhost/draw/cairo_handles.h"
#include "panelhost/panel/panel.h"

namespace panelhost {

constexpr int max_sheet_width  = 2560; // pixels: a wide screen's width
constexpr int sheet_columns    = 4;    // cells to a row, at most
constexpr int sheet_window_gap = 2;    // between the windows of a cell, pixels: the mosaic's gap at half size

class ContactSheet {
public:
    // Lays out the sheet for frames 0, every, 2 every, ... and the last of
    // `frames` frames of the windows (at their frame sizes, on the first
    // window's background); false when that is more frames or a larger
    // picture than it holds. Nothing is made yet.
    bool     plan(const std::vector<const PanelWindow*>& windows, long long frames, int every, std::string& error);
    bool     planned() const { return cells_ > 0; }
    uint64_t file_size_bound() const; // the most its PNG can take; 0 when not planned
    int      width() const { return width_; }
    int      height() const { return height_; }
    int      columns() const { return columns_; }

    // Makes the planned sheet, filled with the background; false with a
    // message when it cannot be made. Nothing to do when not planned.
    bool begin(std::string& error);

    // Takes the frame's pictures of the windows, in the order planned, if
    // the frame is one it shows.
    void add(const std::vector<cairo_surface_t*>& window_pictures, long long frame, double t);

    bool write(const std::filesystem::path& file, std::string& error);

private:
    struct Place {
        int left = 0, top = 0, width = 0, height = 0; // a window in its cell
    };
    Surface            sheet_;
    uint8_t            background_[3] = {0, 0, 0};
    int                every_         = 1;
    long long          last_          = 0; // the last frame, always the last cell
    int                cells_         = 0;
    int                columns_       = 1;
    std::vector<Place> places_;
    int                cell_w_ = 0, cell_h_ = 0;
    int                width_ = 0, height_ = 0;
};

} // namespace panelhost
