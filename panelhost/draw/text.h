// text.h - the fonts and the text of string elements.
//
// A string element names a font ("Quartz" on every gauge here: a segment
// display face) and hands its text as Windows-1252 bytes, which the host
// decodes (panelhost/core/encoding.h) and draws with FreeType faces through
// cairo: a primary face, and a fallback face for what the primary one does
// not show. "Quartz" maps to DSEG14 Classic (fonts-dseg), its minus and zero
// drawn from DSEG7 Classic (one middle bar, no slash); the fallback is
// DejaVu Sans (fonts-dejavu-core). All are found through fontconfig.
//
// The text stands in a row of glyph cells fixed for the element by its box
// and its character count, as on a display of that many characters: a
// short text keeps the size of a long one.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace panelhost {

class FontPair;
const FontPair* fonts_for(const char* font_name, int32_t weight);

struct TextBox {
    double x = 0, y = 0, w = 0, h = 0;
};

// A primary face and the fallback for what it lacks.
class FontPair {
public:
    // Either file may be empty or fail to load; has_faces() tells whether
    // anything can be drawn.
    static std::unique_ptr<FontPair> load(const std::string& primary_file, const std::string& fallback_file,
                                          bool segment_face, const std::string& seven_segment_file = "");
    ~FontPair();
    FontPair(const FontPair&)            = delete;
    FontPair& operator=(const FontPair&) = delete;

    bool has_faces() const;

    // Draws the text in the current source of cr, clipped to the box.
    //
    // Cells: every printable character takes one cell, box width /
    // `characters` wide and the box height tall, whatever the text (without
    // a character count the cell takes the primary face's own proportions;
    // no cell is more than 32768 pixels a side).
    // A segment-face glyph is stretched to fill its cell; a fallback glyph
    // fills the cell's height with its line and is narrowed only where it
    // would be wider than the cell. The full stop is a square dot of at
    // least three pixels a side, so that "10.0" never reads as "100".
    //
    // Faces, with a segment primary: the minus and the zero come from the
    // seven-segment face where there is one (a single middle bar, a zero
    // without its slash), in the same cell; a character comes from the fallback
    // face where the segment face lacks it, shows it as a blank cell or as
    // the cell with every segment lit ('!' and '~' in DSEG), or cannot
    // shape it so that it reads as itself ('$', '%', '&', '@', '<', '>'). A
    // word (a run of letters) is drawn all in segment capitals when the
    // segment face has every letter of it, and otherwise all from the
    // fallback face as written, so that one word never mixes the faces.
    //
    // Placement by the DrawText flags: DT_CENTER or DT_RIGHT across, left
    // when neither; a line with more cells than the box holds starts at the
    // box's left edge, so that its first characters show and it is cut
    // where the element ends. DT_VCENTER or DT_BOTTOM down on a single line
    // (DT_SINGLELINE), top otherwise. Without DT_SINGLELINE a '\n' starts a
    // new line one cell further down. Control characters take no cell and
    // draw nothing; a character neither face has draws the fallback's
    // missing-glyph box. Returns false when there is no face.
    bool draw(cairo_t* cr, const std::u32string& text, const TextBox& box, int32_t characters,
              uint32_t draw_text_flags) const;

private:
    friend const FontPair* fonts_for(const char* font_name, int32_t weight);
    FontPair() = default;
    struct Face;
    struct Cell;
    std::vector<std::vector<Cell>> lay_out(const std::u32string& text, bool single_line) const;
    unsigned                       segment_glyph(char32_t c) const;
    Cell                           glyph_cell(char32_t c, bool primary_allowed) const;
    void                           learn_segment_glyphs();

    std::unique_ptr<Face>        primary_;
    std::unique_ptr<Face>        fallback_;
    std::unique_ptr<Face>        seven_segment_;   // lends a segment primary its minus and zero
    bool                         segment_ = false; // the primary face is a segment display face
    std::map<char32_t, unsigned> segment_glyphs_;  // what the segment face shows of each Windows-1252 character
};

// The faces for a string element's font name and weight: "Quartz" (or no
// name) is the segment display face, any other name what fontconfig finds
// for it; DejaVu Sans is the fallback. Null when neither is found; that is
// said once on stderr. The pairs are kept for the life of the program.
// Several threads may look fonts up and draw with them at once: the faces
// are used by one at a time, each string drawn whole.
const FontPair* fonts_for(const char* font_name, int32_t weight);

} // namespace panelhost
