// run_folder.h - where `render` makes a run's files: a hidden folder inside
// --out, whose files take the place of the earlier run's only once every one
// of them is written, so that a run that fails midway (a full disk, a frame
// that cannot be written, an animation that cannot be put in place) leaves
// --out and the animation's place as they were before the run.
//
//     RunFolder run;
//     run.check(out, animation, writes_here, error); // before anything is written: every place free
//     run.begin(error);                               // --out made as needed, and the hidden folder
//     ... frames to run.file(name), the animation to run.animation_file() ...
//     run.put_in_place(error);                        // the earlier run's files out, the new ones in
//
// A RunFolder let go before put_in_place removes what it made: the hidden
// folder, the animation's hidden file, and the folders made for --out.
// put_in_place moves the earlier run's own files (earlier_frames.h) aside
// before it moves the new ones in, and puts them back where a move fails.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace panelhost {

class RunFolder {
public:
    RunFolder() = default;
    ~RunFolder();
    RunFolder(const RunFolder&)            = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    // Checks that --out is a folder or can be made, and that nothing but a
    // regular file stands in a place that the run writes: an entry of `out`
    // for which `written` is true, and the animation's (empty: none). False
    // with "cannot write PLACE: what stands there".
    bool check(const std::filesystem::path& out, const std::filesystem::path& animation,
               const std::function<bool(const std::string& name)>& written, std::string& error);

    // Makes --out (and the folders above it that are missing) and the hidden
    // folder in it; false with a message.
    bool begin(std::string& error);

    std::filesystem::path        file(const std::string& name) const { return staging_ / name; } // in the hidden folder
    const std::filesystem::path& animation_file() const { return animation_staging_; }           // beside its place

    // Puts the run in place; returns how many files of an earlier run it
    // replaced or removed, or -1 with a message, the earlier files restored.
    long long put_in_place(std::string& error);

    // A message about a file made aside names its place instead.
    std::string as_placed(std::string message) const;

private:
    void discard();

    std::filesystem::path              out_, animation_, staging_, animation_staging_;
    std::vector<std::filesystem::path> made_; // folders made for --out, the innermost first
    bool                               placed_ = false;
};

} // namespace panelhost
