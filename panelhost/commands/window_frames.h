// window_frames.h - the frames of each window that `render` writes, one file
// a window and frame: a window whose gauges and look did not change since
// its previous frame is not drawn again, and that frame's bytes are written
// again under the new name, not encoded again.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "panelhost/commands/compositing.h"

namespace panelhost {

class WindowFrames {
public:
    // Writes the window's frame to `path` (output_file.h: whole or not at
    // all): drawn (with the gauge boxes and click areas over it when
    // `overlay`) and encoded where the window changed, the previous frame's
    // bytes again where it did not. False with a message.
    bool write(const PanelWindow& window, const std::vector<Placement>& placements, FramePictures& pictures,
               const std::string& path, bool overlay, std::string& error);

    // The window as its latest frame shows it; null before its first.
    cairo_surface_t* latest(const PanelWindow& window) const;

    long long windows_drawn() const { return windows_drawn_; } // drawings of a window so far

private:
    struct Latest {
        Surface picture;
        std::string path; // the file it was written to; empty where writing failed
    };
    std::map<const PanelWindow*, Latest> latest_;
    long long windows_drawn_ = 0;
};

// Writes the bytes of the file `previous` again as `path`; false with a
// message. The one place where a frame is repeated without encoding.
bool write_same_frame(const std::string& previous, const std::string& path, std::string& error);

} // namespace panelhost
