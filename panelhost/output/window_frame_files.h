// window_frame_files.h - the frames of each window that `render` writes, one file
// a window and frame, through the frame writer's pool (frame_encoder_pool.h): a
// window whose gauges and look did not change since its previous frame is
// not drawn again, and its previous frame's bytes are written again under
// the new name, not encoded again.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "panelhost/compose/compositing.h"
#include "panelhost/output/frame_encoder_pool.h"

namespace panelhost {

class WindowFrameFiles {
public:
    // keep_pictures: each window's latest picture is kept for latest(), for
    // a contact sheet or an animation; without it the writer takes the
    // picture and nothing is kept.
    WindowFrameFiles(FrameEncoderPool& writer, bool keep_pictures) : writer_(writer), keep_pictures_(keep_pictures) {}

    // Queues the window's frame for `path`: drawn (with the gauge boxes and
    // click areas over it when `overlay`) and encoded where the window
    // changed, the previous frame's bytes again where it did not. False
    // with a message, the pool's failure among them.
    bool write(const PanelWindow& window, const std::vector<Placement>& placements, GaugePictureCache& pictures,
               const std::string& path, bool overlay, std::string& error);

    // The window as its latest frame shows it; null before its first, and
    // without keep_pictures.
    cairo_surface_t* latest(const PanelWindow& window) const;

    long long windows_drawn() const { return windows_drawn_; } // drawings of a window so far

private:
    struct Stream {
        // clang-format off
        int number = 0;  // the writer's stream of the window
        // clang-format on
        bool    drawn = false;
        Surface picture; // the latest, where pictures are kept
    };
    FrameEncoderPool&                    writer_;
    const bool                           keep_pictures_;
    std::map<const PanelWindow*, Stream> streams_;
    long long                            windows_drawn_ = 0;
};

} // namespace panelhost
