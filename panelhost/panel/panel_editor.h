// panel_editor.h - a panel.cfg edited as its author wrote it: gauges moved,
// sized, added, removed and put in another drawing order, windows sized and
// given another background, and the file written back so that only the
// lines an edit changes differ from what was read.
//
//     PanelEditor editor;
//     if (!editor.load("panel/panel.cfg", error)) ...
//     editor.move_gauge(0, 2, 40, 60, error);     // Window00's gauge02 to x 40, y 60
//     editor.add_gauge(0, "KVX", "select1", 5, 5, 0, 0, error);
//     if (editor.save(error) == SaveOutcome::changed_on_disk) ... offer to reload
//
// What is kept. The file is held as its lines, byte for byte: comments of
// both kinds, blank lines, unknown keys and sections, key order, spacing,
// each line's own end (CR LF or LF, and a last line without one), a byte
// order mark, and Windows-1252 bytes, which are never decoded. A changed
// line keeps its key's spelling, the spaces around its '=' and ','s, its
// trailing comment, the comment's column where spaces stand before it, and
// its line end.
//
// How edits land:
// - move and size change the numbers of the gauge line in place; a gauge
//   without a width or height gets them only when it is sized; a width
//   alone (height 0) leaves the height to the dial's aspect;
// - a new gauge takes the next free gaugeNN of its window and stands after
//   the window's last gauge line, spelled and spaced like that line;
// - removing a gauge deletes its line and renumbers the gauges after it,
//   which would otherwise be cut off at the gap;
// - a new drawing order renumbers only the gauges whose number changes,
//   each line staying where it stands with its comment: the smallest diff
//   that changes the order, since the simulator draws by number, not by
//   place in the file;
// - a window key (size_mm, pixel_size, position, file=, window_pos, ...)
//   is changed where the reader takes it from (the first one given), or
//   added after the section's last key before its gauges.
// Each edit is checked by reading the new text back with the panel reader
// (panel.h): an edit whose text would read back as another panel than the
// edit says (a gauge after a gap in the numbering that would then show, a
// key given twice) is refused with a message, and the text stays as it was.
//
// Windows and gauges are named by their place in panel().windows and in the
// window's gauges (the drawing order), as the host numbers them.
//
// Saving is atomic (a temporary file beside panel.cfg, renamed over it) and
// refuses to overwrite a file that changed on disk since it was read or
// last saved: its bytes, size or time of last change differ.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "panelhost/panel/panel.h"

namespace panelhost {

enum class SaveOutcome {
    saved,           // the file holds the edited text (or already did)
    changed_on_disk, // someone else changed it: nothing written; reload to see their text
    failed,          // it could not be written; it is as it was
};

class PanelEditor {
public:
    // Reads the file as load_panel does; false with its message where the
    // reader refuses it. Edits not saved are dropped.
    bool load(const std::filesystem::path& path, std::string& error);
    // The same from a text that no file holds (save then fails).
    bool read(const std::string& text, const std::string& file_name, std::string& error);
    // Takes `text` (one that text() gave before: an undo, a redo) as the
    // edited text; the file on disk stays as it was read or last saved.
    bool revert_to(const std::string& text, std::string& error);

    const PanelConfig& panel() const { return panel_; } // the text as the reader reads it now
    std::string        text() const;                    // the bytes that save() writes
    bool               edited() const { return text() != disk_bytes_; }

    // Each edit is either made, or refused with a message and not made.
    bool move_gauge(std::size_t window, std::size_t gauge, int x, int y, std::string& error);
    // width 0: the header's default (and so the height too); height 0: from the width in the dial's aspect.
    bool size_gauge(std::size_t window, std::size_t gauge, int width, int height, std::string& error);
    // The gauge drawn last, with the next free number; its sizes as size_gauge's.
    bool add_gauge(std::size_t window, const std::string& module, const std::string& gauge, int x, int y, int width,
                   int height, std::string& error);
    bool remove_gauge(std::size_t window, std::size_t gauge, std::string& error);
    // order[i]: the gauge, by its present place, that is drawn i-th.
    bool order_gauges(std::size_t window, const std::vector<std::size_t>& order, std::string& error);
    // size_mm=W[,H]; height 0 writes the width alone (the height from the background's aspect).
    bool size_window(std::size_t window, int width, int height, std::string& error);
    bool set_pixel_size(std::size_t window, int width, int height, std::string& error);   // pixel_size=W,H
    bool set_window_position(std::size_t window, int position, std::string& error);       // position=0..8
    bool set_background(std::size_t window, const std::string& file, std::string& error); // file=
    // A key that the host accepts without drawing by it (window_pos,
    // window_size, zorder, ...: is_accepted_window_key), its value as written.
    bool set_window_key(std::size_t window, const std::string& key, const std::string& value, std::string& error);

    // Writes text() to the file loaded; see above.
    SaveOutcome save(std::string& error);

    struct Line {
        std::string text; // without its line end
        std::string end;  // "\r\n", "\n", or "" for a last line without one
    };

private:
    bool take(const std::string& text, const std::string& file_name, std::string& error);
    bool commit(std::vector<Line> lines, const PanelConfig& expected, std::string& error);
    bool check_window(std::size_t window, std::string& error) const;
    bool check_gauge(std::size_t window, std::size_t gauge, std::string& error) const;
    bool set_key(std::size_t window, const std::string& key, const std::string& value, const PanelConfig& expected,
                 std::string& error);

    std::filesystem::path           path_;          // empty: not read from a file
    std::string                     file_name_;     // for messages
    std::string                     bom_;           // a byte order mark before the first line
    std::vector<Line>               lines_;         // the text as edited
    PanelConfig                     panel_;         // lines_ as the reader reads them
    std::string                     disk_bytes_;    // the file as read or last saved
    std::uintmax_t                  disk_size_ = 0; // and its size and time of last change then
    std::filesystem::file_time_type disk_time_{};
};

// Writes `bytes` to a temporary file beside `path` and renames it over
// `path`; the temporary file does not remain where any step fails.
bool replace_file(const std::filesystem::path& path, const std::string& bytes, std::string& error);

} // namespace panelhost
