// earlier_frames.h - the files that an earlier `render` left in its --out
// folder, replaced once a new run is written whole (run_folder.h), so that
// the folder holds one run's frames and nothing older beside them.
//
// A render's own files are window<NN>_<NNNN>.png and vcockpit<NN>_<NNNN>.png
// (two digits, an underscore, four digits), contact_sheet.png, and the
// animation that this run writes (named by --animation, wherever it is).
// Nothing else is touched: other files, folders, and a folder or symbolic
// link under one of those names (a link is never followed).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace panelhost {

// Whether the file name is one that render writes into --out.
bool is_render_output_name(const std::string& name);

// The render's own files in `out` that are regular files (a missing folder
// holds none); false with "render: cannot read the folder OUT: reason".
bool list_earlier_frames(const std::filesystem::path& out, std::vector<std::filesystem::path>& earlier,
                         std::string& error);

} // namespace panelhost
