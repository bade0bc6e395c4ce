// contact_sheet.cpp - the frames of one window side by side.
#include "panelhost/compose/contact_sheet.h"

#include <algorithm>
#include <cstdio>

#include "panelhost/compose/window_mosaic.h"
#include "panelhost/core/encoding.h"
#include "panelhost/draw/png.h"
#include "panelhost/draw/text.h"

namespace panelhost {

namespace {

constexpr int max_sheet_cells = 100;
constexpr int sheet_columns = 4;
constexpr int label_cells = 10;                       // the time label's characters: "1234.56 s" and room to spare
constexpr long long max_sheet_side = max_mosaic_side; // a picture that cairo makes

} // namespace

bool ContactSheet::plan(const PanelWindow& window, long long frames, int every, std::string& error)
{
    return plan(window.frame_width, window.frame_height, window.background, frames, every, error);
}

bool ContactSheet::plan(int frame_width, int frame_height, const uint8_t (&background)[3], long long frames, int every,
                        std::string& error)
{
    const long long last = std::max(frames - 1, 0LL);
    const long long cells = (frames + every - 1) / every + (last % every != 0 ? 1 : 0);
    if (cells > max_sheet_cells) {
        error = "render: --sheet " + std::to_string(every) + " picks " + std::to_string(cells) + " frames; at most " +
                std::to_string(max_sheet_cells) + " (take a larger N)";
        return false;
    }
    const int columns = static_cast<int>(std::min<long long>(sheet_columns, cells));
    const long long rows = (cells + columns - 1) / columns;
    const int cell_w = std::max(1, frame_width / 2);
    const int cell_h = std::max(1, frame_height / 2);
    const long long width = columns * static_cast<long long>(cell_w);
    const long long height = rows * cell_h;
    if (width > max_sheet_side || height > max_sheet_side) {
        error = "render: the contact sheet of " + std::to_string(cells) + " frames would be " + std::to_string(width) +
                " x " + std::to_string(height) + " pixels; at most " + std::to_string(max_sheet_side) +
                " a side (take a larger --sheet N)";
        return false;
    }
    every_ = every;
    last_ = last;
    cells_ = static_cast<int>(cells);
    columns_ = columns;
    cell_w_ = cell_w;
    cell_h_ = cell_h;
    width_ = static_cast<int>(width);
    height_ = static_cast<int>(height);
    std::copy(background, background + 3, background_);
    return true;
}

uint64_t ContactSheet::file_size_bound() const { return planned() ? png_size_bound(width_, height_, 3) : 0; }

bool ContactSheet::begin(std::string& error)
{
    if (!planned()) return true;
    Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_));
    if (cairo_surface_status(sheet.get()) != CAIRO_STATUS_SUCCESS) {
        error = "render: contact sheet: " + std::string(cairo_status_to_string(cairo_surface_status(sheet.get())));
        return false;
    }
    const Context cr(cairo_create(sheet.get()));
    cairo_set_source_rgb(cr.get(), background_[0] / 255.0, background_[1] / 255.0, background_[2] / 255.0);
    cairo_paint(cr.get());
    sheet_ = std::move(sheet);
    return true;
}

void ContactSheet::add(cairo_surface_t* frame_picture, long long frame, double t)
{
    if (sheet_ == nullptr || (frame % every_ != 0 && frame != last_)) return;
    const long long cell = frame % every_ == 0 ? frame / every_ : cells_ - 1;
    const Context cr(cairo_create(sheet_.get()));
    cairo_translate(cr.get(), static_cast<double>(cell % columns_) * cell_w_,
                    static_cast<double>(cell / columns_) * cell_h_);
    cairo_save(cr.get());
    cairo_scale(cr.get(), static_cast<double>(cell_w_) / cairo_image_surface_get_width(frame_picture),
                static_cast<double>(cell_h_) / cairo_image_surface_get_height(frame_picture));
    cairo_set_source_surface(cr.get(), frame_picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr.get());
    cairo_restore(cr.get());
    char label[32];
    std::snprintf(label, sizeof label, "%.2f s", t);
    if (const FontPair* font = fonts_for("DejaVu Sans", 400)) {
        cairo_set_source_rgb(cr.get(), 1.0, 1.0, 0.4);
        font->draw(cr.get(), decode_cp1252(label), TextBox{3.0, 1.0, 60.0, 12.0}, label_cells,
                   DT_SINGLELINE | DT_VCENTER);
    }
}

bool ContactSheet::write(const std::filesystem::path& file, std::string& error)
{
    if (sheet_ == nullptr) return true;
    const Surface sheet = std::move(sheet_);
    return write_png(sheet.get(), file.string(), error);
}

} // namespace panelhost
