// panel_folder.cpp - the windows of a panel sized from its folder: the
// background bitmaps read, units, own pixels and frames decided.
#include "panelhost/panel/panel_folder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

namespace panelhost {
namespace {

namespace fs = std::filesystem;

// The side that keeps the aspect of (from_w, from_h) at width w, rounded.
int side_in_aspect(int w, int from_w, int from_h)
{
    // Integer division rounding half up, in long long so that the products cannot overflow an int.
    // At w 100 from a 3 x 2 source this is (400 + 3) / 6 = 67, where the exact side is 66.67.
    // from_w must not be 0; both callers test it first.
    const long long side = (2LL * w * from_h + from_w) / (2LL * from_w);
    // A very flat or very tall source still gives a side of at least 1 and at most max_panel_side.
    return static_cast<int>(std::clamp<long long>(side, 1, max_panel_side));
}

// Reads and decodes a background; false with the reason.
bool read_background(const fs::path& folder, const std::string& name, Image& image, std::string& why)
{
    fs::path file;
    if (!find_in_folder(folder, name, file, why)) return false;
    std::error_code      ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    // The size is tested before the read, so an oversized file is refused without being loaded
    // into memory.
    if (size > max_background_bytes) {
        why = "the file is " + std::to_string(size) + " bytes; a background is at most " +
              std::to_string(max_background_bytes);
        return false;
    }
    std::ifstream              in(file, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that could not be opened gives no bytes, so comparing with the size found earlier
    // catches that as well as a file cut short or grown in between.
    if (in.bad() || bytes.size() != size) {
        why = "cannot read the file";
        return false;
    }
    if (!decode_dib(bytes.data(), bytes.size(), image, why)) return false;
    // The product is widened first because two int sides can overflow an int. This limit is
    // separate from the one on bytes: it bounds the decoded image, not the file.
    if (static_cast<long long>(image.width) * image.height > max_background_pixels) {
        why = "the bitmap is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
              " pixels; a background is at most " + std::to_string(max_background_pixels) + " pixels";
        image = Image{};
        return false;
    }
    return true;
}

// Decides the sizes of one window at a time and adds warnings to the panel as it goes. It holds
// references only, so the panel, folder and name must outlive it.
class Placer {
public:
    Placer(PanelConfig& panel, const fs::path& folder, const std::string& panel_name)
        : panel_(panel), folder_(folder), panel_name_(panel_name)
    {}

    // False where the window is not drawn.
    bool place(PanelWindow& w)
    {
        // The background has to be loaded first, since its sides may supply the window's height or
        // its whole size below.
        load_background(w);
        const bool vc = w.kind == PanelWindowKind::vcockpit;
        const int  bw = w.bitmap ? w.bitmap->width : 0;
        const int  bh = w.bitmap ? w.bitmap->height : 0;
        // Built in steps: GCC 12 at -O3 mistakes "[" + a temporary for an overlapping copy.
        std::string section = "[";
        section += window_section(w);
        section += "]";
        // The first source that applies wins: size_mm with both sides, size_mm width with a
        // derived height, pixel_size for a vcockpit window, then the bitmap's own pixels. With
        // none of them the window is dropped.
        if (w.size_mm_width > 0 && w.size_mm_height > 0) {
            w.width  = w.size_mm_width;
            w.height = w.size_mm_height;
        } else if (w.size_mm_width > 0) {
            w.width = w.size_mm_width;
            if (bw > 0) {
                w.height = side_in_aspect(w.width, bw, bh);
            } else if (vc && w.pixel_width > 0) {
                // Without a bitmap, pixel_size gives the shape: a width of 300 with pixel_size
                // 1024 x 512 makes the height 150.
                w.height = side_in_aspect(w.width, w.pixel_width, w.pixel_height);
            } else {
                warn(w.size_line, "size_mm gives " + section +
                                      " only its width, and no background bitmap gives "
                                      "its height; the window is taken square");
                w.height = w.width;
            }
        } else if (vc && w.pixel_width > 0) {
            w.width  = w.pixel_width;
            w.height = w.pixel_height;
        } else if (bw > 0 && bw <= max_panel_side && bh <= max_panel_side) {
            w.width  = bw;
            w.height = bh;
        } else {
            warn(w.line, section + " has no size_mm" + (vc ? " or pixel_size" : "") +
                             (bw > 0 ? ", and its background is larger than " + std::to_string(max_panel_side) +
                                           " pixels a side"
                                     : " and no background bitmap to take a size from") +
                             "; it is not drawn");
            return false;
        }
        // Width and height are the window's units, while the own size is in pixels. A vcockpit
        // window of size_mm 200 x 100 and pixel_size 1024 x 512 keeps 200 x 100 as units and gets
        // a frame of 1024 x 512. Without pixel_size one unit is one pixel.
        w.own_width    = vc && w.pixel_width > 0 ? w.pixel_width : w.width;
        w.own_height   = vc && w.pixel_width > 0 ? w.pixel_height : w.height;
        w.frame_width  = w.own_width;
        w.frame_height = w.own_height;
        return true;
    }

private:
    void warn(int line, const std::string& message)
    {
        panel_.warnings.push_back(panel_name_ + ":" + std::to_string(line) + ": " + message);
    }

    // The most detailed background that reads; a warning for each that does not.
    void load_background(PanelWindow& w)
    {
        std::vector<const PanelBitmapFile*> order;
        for (const PanelBitmapFile& f : w.files) order.push_back(&f);
        // Highest resolution first; the stable sort leaves files of equal resolution in the order
        // they have in w.files.
        std::stable_sort(order.begin(), order.end(), [](const PanelBitmapFile* a, const PanelBitmapFile* b) {
            return a->resolution > b->resolution;
        });
        // Failures are collected rather than reported at once, because each warning ends with what
        // the window shows instead, and that is known only after the loop.
        std::vector<std::pair<const PanelBitmapFile*, std::string>> failed;
        for (const PanelBitmapFile* f : order) {
            auto        image = std::make_shared<Image>();
            std::string why;
            if (read_background(folder_, f->name, *image, why)) {
                w.bitmap      = std::move(image);
                w.bitmap_name = f->name;
                break;
            }
            failed.emplace_back(f, why);
        }
        const std::string instead = w.bitmap ? "; the window shows " + w.bitmap_name + " instead"
                                             : "; [" + window_section(w) + "] is filled with its background colour";
        for (const auto& [f, why] : failed) warn(f->line, "background " + f->name + ": " + why + instead);
    }

    PanelConfig&       panel_;
    const fs::path&    folder_;
    const std::string& panel_name_;
};

} // namespace

// Resolves a name from the panel's text to a regular file, one part at a time from folder down.
// Both slashes separate parts on every system. found is written only on success, why only on
// failure.
bool find_in_folder(const fs::path& folder, const std::string& name, fs::path& found, std::string& why)
{
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            why = "the name holds a control character";
            return false;
        }
    }
    std::vector<std::string> parts;
    std::string              part;
    // The added slash closes the last part, so it goes through the same tests as the others. Empty
    // and "." parts drop out: "bmp//./day.bmp" becomes bmp, day.bmp.
    for (const char c : name + "/") {
        if (c != '/' && c != '\\') {
            part += c;
            continue;
        }
        // Refused wherever it stands, even in "a/../day.bmp", which would end up inside the
        // folder.
        if (part == "..") {
            why = "the name leaves the panel folder";
            return false;
        }
        if (!part.empty() && part != ".") parts.push_back(part);
        part.clear();
    }
    // Tested on the whole name because the split drops empty parts: "/day.bmp" would otherwise
    // pass as day.bmp.
    const bool rooted = !name.empty() && (name[0] == '/' || name[0] == '\\');
    const bool drive  = name.size() > 1 && name[1] == ':';
    if (rooted || drive) {
        why = "the name leaves the panel folder";
        return false;
    }
    if (parts.empty()) {
        why = "no file name";
        return false;
    }
    fs::path        at = folder;
    std::error_code ec;
    for (const std::string& p : parts) {
        fs::path next = at / p;
        // The exact spelling is preferred; the folder is listed only when that is not there. If
        // several entries differ only in case, the first one listed is taken.
        if (!fs::exists(next, ec)) {
            // Panel folders come from a system whose file names ignore case.
            next.clear();
            // An error, such as a part that is a file and cannot be listed, ends the loop with
            // next empty and so reports the name as not found.
            for (fs::directory_iterator it(at, ec), end; !ec && it != end; it.increment(ec)) {
                if (lower_case(it->path().filename().string()) == lower_case(p)) {
                    next = it->path();
                    break;
                }
            }
            if (next.empty()) {
                why = "not in the panel folder";
                return false;
            }
        }
        at = next;
    }
    if (!fs::is_regular_file(at, ec)) {
        why = "not a file";
        return false;
    }
    found = at;
    return true;
}

// Windows that cannot be sized are removed and the rest keep their order, so a window's index may
// change here. The warnings stay in panel even when this returns false.
bool place_panel_windows(PanelConfig& panel, const fs::path& folder, const std::string& panel_name, std::string& error)
{
    Placer                   placer(panel, folder, panel_name);
    std::vector<PanelWindow> kept;
    for (PanelWindow& w : panel.windows) {
        if (placer.place(w)) kept.push_back(std::move(w));
    }
    panel.windows = std::move(kept);
    if (panel.windows.empty()) {
        error = panel_name + ": no window to draw";
        return false;
    }
    return true;
}

// Works from the own size, not the present frame, so repeated calls do not compound;
// place_panel_windows must have run before. On failure the frame stays as it was.
bool scale_panel_frame(PanelWindow& w, double scale, std::string& error)
{
    if (w.kind == PanelWindowKind::vcockpit) scale = 1.0; // the texture keeps its size
    const double fw = std::round(w.own_width * scale);
    const double fh = std::round(w.own_height * scale);
    // Written as a negated test so that a NaN scale fails too. It must precede the casts, since
    // converting an out-of-range double to int is undefined.
    if (!(fw >= 1 && fh >= 1 && fw <= max_panel_side && fh <= max_panel_side)) {
        char size[64];
        std::snprintf(size, sizeof size, "%.0f x %.0f", fw, fh);
        error = "render: at that scale [" + window_section(w) + "] would be " + size + " pixels; a frame is 1 to " +
                std::to_string(max_panel_side) + " pixels a side";
        return false;
    }
    w.frame_width  = static_cast<int>(fw);
    w.frame_height = static_cast<int>(fh);
    return true;
}

GaugesFolder find_gauges_folder(const fs::path& panel_dir)
{
    std::vector<std::pair<fs::path, std::string>> places; // folder, what it is to the user
    // For Sim/Aircraft/Plane/panel this is Sim/Aircraft, and its parent Sim is the root searched
    // for Gauges. It works on the path's text, so a bare relative "panel" has no such parent and
    // skips that place.
    const fs::path                                aircraft = panel_dir.parent_path().parent_path();
    if (lower_case(panel_dir.filename().string()) == "panel" &&
        lower_case(aircraft.filename().string()) == "aircraft") {
        const fs::path  root   = aircraft.parent_path();
        fs::path        gauges = root / "Gauges";
        std::error_code ec;
        // In any case, as Windows finds it.
        for (fs::directory_iterator it(root, ec), end; !ec && it != end && !fs::is_directory(gauges, ec);
             it.increment(ec))
            if (lower_case(it->path().filename().string()) == "gauges") gauges = it->path();
        places.emplace_back(gauges, "the simulator's Gauges folder " + gauges.string());
    }
    places.emplace_back(panel_dir / "gauges", "the folder gauges beside the panel, " + (panel_dir / "gauges").string());
    GaugesFolder found{places.back().first, ""};
    for (const auto& [folder, said] : places) {
        if (!found.looked.empty()) found.looked += ", then ";
        found.looked += said;
    }
    std::error_code ec;
    // The first place that exists wins, so the simulator's folder goes before the one beside the
    // panel. If neither exists, the result keeps the latter as its folder, and looked names each
    // place tried.
    for (const auto& [folder, said] : places) {
        if (fs::is_directory(folder, ec)) {
            found.folder = folder;
            break;
        }
    }
    return found;
}

} // namespace panelhost
