// run_folder.cpp - a render's files made aside and put in place whole.
#include "panelhost/output/run_folder.h"

#include <unistd.h>

#include <system_error>
#include <utility>

#include "panelhost/core/supervisor.h"
#include "panelhost/draw/output_file.h"
#include "panelhost/output/earlier_frames.h"

namespace panelhost {

namespace fs = std::filesystem;

namespace {

constexpr int  max_name_tries   = 100; // hidden folder names tried before giving up
constexpr char earlier_folder[] = ".earlier";

// ".render.PID.N": no name that a render writes, nor one that a user would.
std::string hidden_name(int n) { return ".render." + std::to_string(::getpid()) + "." + std::to_string(n); }

// Renames, each undone in reverse order where a later one fails.
class Moves {
public:
    bool move(const fs::path& from, const fs::path& to, std::string& error)
    {
        std::error_code ec;
        fs::rename(from, to, ec);
        if (ec) {
            error = "render: cannot move " + from.string() + " to " + to.string() + ": " + ec.message();
            return false;
        }
        done_.emplace_back(from, to);
        return true;
    }

    // Newest first, so that a new file leaves its place before the earlier file of that name
    // returns to it; the other way round the earlier one would overwrite it. A rename that fails
    // here is passed over and the rest are still tried.
    void undo()
    {
        for (auto it = done_.rbegin(); it != done_.rend(); ++it) {
            std::error_code ec;
            fs::rename(it->second, it->first, ec);
        }
        done_.clear();
    }

private:
    std::vector<std::pair<fs::path, fs::path>> done_;
};

} // namespace

RunFolder::~RunFolder()
{
    if (!placed_) discard();
}

void RunFolder::discard()
{
    made_aside_done();
    std::error_code ec;
    if (!staging_.empty()) fs::remove_all(staging_, ec);
    if (!animation_staging_.empty() && fs::is_regular_file(fs::symlink_status(animation_staging_, ec)))
        fs::remove(animation_staging_, ec);
    // begin() lists the deepest folder first, so a child is gone before its parent's turn comes.
    for (const fs::path& folder : made_) fs::remove(folder, ec); // only while empty
}

bool RunFolder::check(const fs::path& out, const fs::path& animation,
                      const std::function<bool(const std::string& name)>& written, std::string& error)
{
    // begin() and put_in_place() work on these two paths, so check() has to come first.
    out_       = out;
    animation_ = animation;
    std::error_code       ec;
    const fs::file_status status = fs::status(out_, ec);
    if (fs::exists(status) && !fs::is_directory(status)) {
        error = "cannot write " + out_.string() + ": it is not a folder";
        return false;
    }
    if (fs::is_directory(status)) {
        for (fs::directory_iterator it(out_, ec), end; !ec && it != end; it.increment(ec)) {
            if (written(it->path().filename().string()) && !output_place_is_free(it->path().string(), error))
                return false;
        }
        if (ec) {
            error = "render: cannot read the folder " + out_.string() + ": " + ec.message();
            return false;
        }
    }
    return animation_.empty() || output_place_is_free(animation_.string(), error);
}

bool RunFolder::begin(std::string& error)
{
    std::error_code ec;
    // Notes the missing folders before they are made, so that discard() removes none that was
    // there already. With only /a present, /a/b/c gives /a/b/c, then /a/b.
    for (fs::path up = out_; !up.empty() && !fs::exists(fs::symlink_status(up, ec)); up = up.parent_path()) {
        made_.push_back(up);
        // The root is its own parent and would keep the loop going.
        if (up == up.parent_path()) break;
    }
    fs::create_directories(out_, ec);
    if (ec || !fs::is_directory(out_)) {
        error = out_.string() + ": cannot make the folder" + (ec ? ": " + ec.message() : std::string());
        return false;
    }
    for (int n = 0; n < max_name_tries && staging_.empty(); ++n) {
        // Inside out_, since a rename cannot cross file systems. create_directory gives false
        // without an error where the folder exists already, and the next number is tried.
        const fs::path candidate = out_ / hidden_name(n);
        if (fs::create_directory(candidate, ec)) staging_ = candidate;
        else if (ec) break;
    }
    if (staging_.empty()) {
        error = out_.string() + ": cannot make a folder for the run in it" + (ec ? ": " + ec.message() : std::string());
        return false;
    }
    // Beside its final place for the same reason, with the file name last so that its ending
    // stays.
    if (!animation_.empty())
        animation_staging_ = animation_.parent_path() / (hidden_name(0) + "." + animation_.filename().string());
    // Where module code ends the run, the frames written before stay, in
    // --out where no earlier run's files are there to lose.
    std::vector<fs::path> earlier;
    std::string           unlisted;
    const bool            nothing_to_lose = list_earlier_frames(out_, earlier, unlisted) && earlier.empty() &&
                                 (animation_.empty() || !fs::exists(fs::symlink_status(animation_, ec)));
    made_aside(staging_.string(), nothing_to_lose ? out_.string() : std::string(), animation_staging_.string());
    return true;
}

long long RunFolder::put_in_place(std::string& error)
{
    std::vector<fs::path> earlier;
    if (!list_earlier_frames(out_, earlier, error)) return -1;
    std::vector<fs::path> made;
    std::error_code       ec;
    // Listed before .earlier is made in the same folder, or that would be moved into out_ as well.
    for (fs::directory_iterator it(staging_, ec), end; !ec && it != end; it.increment(ec)) made.push_back(it->path());
    const fs::path aside = staging_ / earlier_folder;
    if (ec || !fs::create_directory(aside, ec)) {
        error = "render: cannot prepare " + out_.string() + ": " + ec.message();
        return -1;
    }
    // Asked before the moves: afterwards the path holds the new animation.
    const bool earlier_animation =
        !animation_staging_.empty() && fs::is_regular_file(fs::symlink_status(animation_, ec));
    Moves moves;
    bool  moved = true;
    // Earlier files go first, as a new file renamed onto one would replace it beyond undoing.
    // After a failure moved stays false, so no further rename is tried and error keeps the first
    // reason.
    for (const fs::path& file : earlier) moved = moved && moves.move(file, aside / file.filename(), error);
    for (const fs::path& file : made) moved = moved && moves.move(file, out_ / file.filename(), error);
    // The rename replaces an earlier animation in one step.
    if (!animation_staging_.empty()) moved = moved && moves.move(animation_staging_, animation_, error);
    // The animation is moved last because the one it replaces is not kept aside: no later move can
    // fail and need it back.
    if (!moved) {
        moves.undo();
        return -1;
    }
    // From here the destructor discards nothing, and failing to remove the staging folder does not
    // fail the run.
    placed_ = true;
    made_aside_done();
    fs::remove_all(staging_, ec); // the earlier files with it
    return static_cast<long long>(earlier.size()) + (earlier_animation ? 1 : 0);
}

std::string RunFolder::as_placed(std::string message) const
{
    const auto show = [&message](const fs::path& hidden, const fs::path& place) {
        // An empty search text is found everywhere, and the loop below would not end.
        if (hidden.empty()) return;
        const std::string from = hidden.string(), to = place.string();
        // The search goes on behind the inserted text, so a place that contains the hidden name is
        // not replaced again.
        for (std::size_t at = message.find(from); at != std::string::npos; at = message.find(from, at + to.size()))
            message.replace(at, from.size(), to);
    };
    // The animation goes first: where it lies in out_, out/.render.7.0.flight.webp begins with the
    // staging folder's out/.render.7.0, and replacing that first would leave out.flight.webp.
    show(animation_staging_, animation_);
    show(staging_, out_);
    return message;
}

} // namespace panelhost
