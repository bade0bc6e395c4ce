// window_picture.h - a panel window as one frame shows it: its pixels, kept
// for the viewer and cut into tiles (frame_tiles.h).
#pragma once

#include <string>

namespace panelhost {

struct WindowPicture {
    int         width  = 0;
    int         height = 0;
    std::string rgba; // row by row from the top, 4 bytes a pixel, alpha 255
};

} // namespace panelhost
