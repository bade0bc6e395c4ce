// contact_sheet.h - every Nth frame at half size, four to a row, each
// labelled with its time, in one picture, and the last frame after them
// where N does not land on it, so that the sheet always ends on the last
// frame. A frame is one window's picture, or every window's side by side
// (window_mosaic.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "panelhost/draw/cairo_handles.h"
#include "panelhost/panel/panel.h"

namespace panelhost {

class ContactSheet {
public:
    // Lays out the sheet for frames 0, every, 2 every, ... and the last of
    // `frames` frames of the window; false when that is more frames or a
    // larger picture than it holds. Nothing is made yet.
    bool plan(const PanelWindow& window, long long frames, int every, std::string& error);
    // The same for frames of width x height pixels on the background colour.
    bool plan(int width, int height, const uint8_t (&background)[3], long long frames, int every, std::string& error);
    bool planned() const { return cells_ > 0; }
    uint64_t file_size_bound() const; // the most its PNG can take; 0 when not planned

    // Makes the planned sheet, filled with the window's background; false
    // with a message when it cannot be made. Nothing to do when not planned.
    bool begin(std::string& error);

    // Takes the frame's picture of the window if the frame is one it shows.
    void add(cairo_surface_t* frame_picture, long long frame, double t);

    bool write(const std::filesystem::path& file, std::string& error);

private:
    Surface sheet_;
    uint8_t background_[3] = {0, 0, 0};
    int every_ = 1;
    long long last_ = 0; // the last frame, always the last cell
    int cells_ = 0;
    int columns_ = 1;
    int cell_w_ = 0, cell_h_ = 0;
    int width_ = 0, height_ = 0;
};

} // namespace panelhost
