// contact_sheet.h - every Nth frame of one window at half size, four to a
// row, each labelled with its time, in one picture.
#pragma once

#include <filesystem>
#include <string>

#include "panelhost/commands/panel.h"
#include "panelhost/draw/cairo_handles.h"

namespace panelhost {

class ContactSheet {
public:
    // Lays out the sheet for frames 0, every, 2 every, ... of `frames`
    // frames of the window; false when that is more than it holds.
    bool plan(const PanelWindow& window, long long frames, int every, std::string& error);
    bool planned() const { return sheet_ != nullptr; }

    // Takes the frame's picture of the window if the frame is one it shows.
    void add(cairo_surface_t* frame_picture, long long frame, double t);

    bool write(const std::filesystem::path& file, std::string& error);

private:
    Surface sheet_;
    int every_ = 1;
    int cells_ = 0;
    int columns_ = 1;
    int cell_w_ = 0, cell_h_ = 0;
};

} // namespace panelhost
