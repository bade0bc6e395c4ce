// text.h - the fonts and the text of string elements.
//
// A string element names a font ("Quartz" on every gauge here: a segment
// display face) and hands its text as Windows-1252 bytes, which the host
// decodes (panelhost/core/encoding.h) and draws
// with FreeType faces through cairo: a primary face, and a fallback face for
// every character the primary one lacks, chosen character by character.
// "Quartz" maps to DSEG14 Classic (fonts-dseg); the fallback is DejaVu Sans
// (fonts-dejavu-core). Both are found through fontconfig.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>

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
                                          bool segment_cells);
    ~FontPair();
    FontPair(const FontPair&) = delete;
    FontPair& operator=(const FontPair&) = delete;

    bool has_faces() const;

    // Draws the text in the current source of cr, clipped to the box.
    // Size: the line height of the primary face (ascent + descent) fills the
    // box height, or the box shared by the lines when there are several;
    // text wider than the box is shrunk until it fits. Placement by the
    // DrawText flags: DT_CENTER or DT_RIGHT across, left when neither;
    // DT_VCENTER or DT_BOTTOM down on a single line (DT_SINGLELINE), top
    // otherwise. Without DT_SINGLELINE a '\n' starts a new line. Control
    // characters draw nothing; a character neither face has draws the
    // fallback's missing-glyph box. Returns false when there is no face.
    bool draw(cairo_t* cr, const std::u32string& text, const TextBox& box, uint32_t draw_text_flags) const;

private:
    friend const FontPair* fonts_for(const char* font_name, int32_t weight);
    FontPair() = default;
    struct Face;
    std::unique_ptr<Face> primary_;
    std::unique_ptr<Face> fallback_;
    bool segment_cells_ = false; // a space takes a whole display cell
};

// The faces for a string element's font name and weight: "Quartz" (or no
// name) is the segment display face, any other name what fontconfig finds
// for it; DejaVu Sans is the fallback. Null when neither is found; that is
// said once on stderr. The pairs are kept for the life of the program.
const FontPair* fonts_for(const char* font_name, int32_t weight);

} // namespace panelhost
