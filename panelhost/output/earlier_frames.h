// earlier_frames.h - the files that an earlier `render` left in its --out
// folder, removed before a new run writes there, so that the folder holds
// one run's frames and nothing older beside them.
//
// A render's own files are window<NN>_<NNNN>.png and vcockpit<NN>_<NNNN>.png
// (two digits, an underscore, four digits), contact_sheet.png, and the
// animation that this run writes (named by --animation, wherever it is).
// Nothing else is touched: other files, folders, and a folder or symbolic
// link under one of those names (a link is never followed).
#pragma once

#include <filesystem>
#include <string>

namespace panelhost {

// Whether the file name is one that render writes into --out.
bool is_render_output_name(const std::string& name);

// Removes the render's own files from `out` (a missing folder holds none)
// and the regular file `animation` where one is given and there; returns how
// many it removed, or -1 with "render: cannot remove FILE: reason".
long long remove_earlier_frames(const std::filesystem::path& out, const std::filesystem::path& animation,
                                std::string& error);

} // namespace panelhost
