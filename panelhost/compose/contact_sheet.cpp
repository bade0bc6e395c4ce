// contact_sheet.cpp - a flight's frames side by side in one picture.
#include "panelhost/compose/contact_sheet.h"

#include <algorithm>
#include <cstdio>

#include "panelhost/compose/window_mosaic.h"
#include "panelhost/core/encoding.h"
#include "panelhost/draw/png.h"
#include "panelhost/draw/text.h"

namespace panelhost {

namespace {

constexpr int       max_sheet_cells = 100;
constexpr int       label_cells     = 10;              // the time label's characters: "1234.56 s" and room to spare
constexpr long long max_sheet_side  = max_mosaic_side; // a picture that cairo makes

} // namespace

// Lays out one cell for every picked frame and checks its limits before it sets a member, so a
// failed plan leaves the sheet as it was. It must come before begin(), which makes a surface of
// the size worked out here.
bool ContactSheet::plan(const std::vector<const PanelWindow*>& windows, long long frames, int every, std::string& error)
{
    const long long last  = std::max(frames - 1, 0LL);
    // Frames 0, every, 2 * every and so on are picked, and the last frame too where the step
    // misses it. With 100 frames and a step of 30, frames 0, 30, 60 and 90 give four cells and
    // frame 99 a fifth.
    const long long cells = (frames + every - 1) / every + (last % every != 0 ? 1 : 0);
    if (cells > max_sheet_cells) {
        error = "render: --sheet " + std::to_string(every) + " picks " + std::to_string(cells) + " frames; at most " +
                std::to_string(max_sheet_cells) + " (take a larger N)";
        return false;
    }
    // The windows of one cell, flowing on to the next row at max_sheet_width.
    std::vector<Place> places;
    long long          cell_w = 1, cell_h = 1;
    int                row_left = 0, row_top = 0, row_height = 0;
    for (const PanelWindow* w : windows) {
        // Half size, rounded down but at least one pixel, so a window one pixel wide still has a
        // place.
        const Place p{0, 0, std::max(1, w->frame_width / 2), std::max(1, w->frame_height / 2)};
        // A window that starts a row never wraps, so one wider than max_sheet_width gets a row to
        // itself instead of leaving an empty one above it.
        if (row_left > 0 && row_left + sheet_window_gap + p.width > max_sheet_width) {
            row_top += row_height + sheet_window_gap;
            row_left = row_height = 0;
        }
        if (row_left > 0) row_left += sheet_window_gap;
        places.push_back(Place{row_left, row_top, p.width, p.height});
        row_left += p.width;
        row_height = std::max(row_height, p.height);
        cell_w     = std::max<long long>(cell_w, row_left);
        cell_h     = std::max<long long>(cell_h, static_cast<long long>(row_top) + row_height);
    }
    // A cell wider than max_sheet_width still gets one column; the side limit below decides
    // whether it is too wide.
    const long long fit     = std::max<long long>(1, max_sheet_width / cell_w);
    const int       columns = static_cast<int>(std::min({static_cast<long long>(sheet_columns), cells, fit}));
    // Rounded up for a part-filled last row: 5 cells in 3 columns take 2 rows.
    const long long rows    = (cells + columns - 1) / columns;
    const long long width   = columns * cell_w;
    const long long height  = rows * cell_h;
    if (width > max_sheet_side || height > max_sheet_side) {
        error = "render: the contact sheet of " + std::to_string(cells) + " frames would be " + std::to_string(width) +
                " x " + std::to_string(height) + " pixels; at most " + std::to_string(max_sheet_side) +
                " a side (take a larger --sheet N)";
        return false;
    }
    every_   = every;
    last_    = last;
    cells_   = static_cast<int>(cells);
    columns_ = columns;
    places_  = std::move(places);
    // The narrowing to int loses nothing, as both sides of the whole sheet have passed
    // max_sheet_side.
    cell_w_  = static_cast<int>(cell_w);
    cell_h_  = static_cast<int>(cell_h);
    width_   = static_cast<int>(width);
    height_  = static_cast<int>(height);
    if (!windows.empty()) std::copy(windows.front()->background, windows.front()->background + 3, background_);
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
    // Kept only once made and painted; without a sheet, add() and write() do nothing.
    sheet_ = std::move(sheet);
    return true;
}

void ContactSheet::add(const std::vector<cairo_surface_t*>& window_pictures, long long frame, double t)
{
    // The null test goes first, so every_ divides only once there is a sheet.
    if (sheet_ == nullptr || (frame % every_ != 0 && frame != last_)) return;
    // A last frame off the step takes the final cell: with 100 frames and a step of 30, frame 99
    // goes to cell 4, which in 3 columns is column 1 of row 1.
    const long long cell = frame % every_ == 0 ? frame / every_ : cells_ - 1;
    const Context   cr(cairo_create(sheet_.get()));
    cairo_translate(cr.get(), static_cast<double>(cell % columns_) * cell_w_,
                    static_cast<double>(cell / columns_) * cell_h_);
    for (std::size_t i = 0; i < window_pictures.size() && i < places_.size(); ++i) {
        cairo_surface_t* picture = window_pictures[i];
        const Place&     p       = places_[i];
        cairo_save(cr.get());
        cairo_translate(cr.get(), p.left, p.top);
        // Scaled from the picture's real size, so it fills its place whatever that size is. The
        // move comes before the scaling to stay in sheet pixels.
        cairo_scale(cr.get(), static_cast<double>(p.width) / cairo_image_surface_get_width(picture),
                    static_cast<double>(p.height) / cairo_image_surface_get_height(picture));
        cairo_set_source_surface(cr.get(), picture, 0, 0);
        // The filter belongs to the source pattern, which is new for each picture, so it must be
        // set after the source.
        cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_BILINEAR);
        cairo_paint(cr.get());
        cairo_restore(cr.get());
    }
    char label[32];
    std::snprintf(label, sizeof label, "%.2f s", t);
    // Drawn after the windows to lie on top of them; without the font the cell just has no label.
    if (const FontPair* font = fonts_for("DejaVu Sans", 400)) {
        cairo_set_source_rgb(cr.get(), 1.0, 1.0, 0.4);
        font->draw(cr.get(), decode_cp1252(label), TextBox{3.0, 1.0, 60.0, 12.0}, label_cells,
                   DT_SINGLELINE | DT_VCENTER);
    }
}

bool ContactSheet::write(const std::filesystem::path& file, std::string& error)
{
    if (sheet_ == nullptr) return true;
    // Taken out of the member, so the surface is freed on return even when writing fails, and a
    // second call writes nothing.
    const Surface sheet = std::move(sheet_);
    return write_png(sheet.get(), file.string(), error);
}

} // namespace panelhost
