// text.cpp - the faces of string elements, found through fontconfig and
// drawn with FreeType through cairo.
#include "panelhost/draw/text.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "panelhost/core/boundary.h"
#include "panelhost/core/encoding.h"
#include "panelhost/core/message.h"
#include "panelhost/draw/cairo_handles.h"

namespace panelhost {

namespace {

constexpr const char* segment_family = "DSEG14 Classic";
// The seven-segment face of the same design, which lends the segment face
// the characters below (the two faces share their metrics and segments).
constexpr const char* seven_segment_family = "DSEG7 Classic";
constexpr const char* fallback_family      = "DejaVu Sans";
constexpr int32_t     bold_weight          = 600; // from this weight up the bold face

// No cell is drawn larger than this a side: it is more than any dial, and
// FreeType refuses glyphs of some hundred thousand pixels, which would leave
// the drawing context unusable for the rest of the gauge.
constexpr double max_cell_pixels = 32768.0;

// The full stop's dot: its side as a share of the cell height, and the
// least side, which keeps it plain on the smallest readouts.
constexpr double point_share      = 0.14;
constexpr double min_point_pixels = 3.0;

// Characters that fourteen segments cannot draw so that they read as
// themselves: '$' is a 5 with a bar through it, '@' a C with strokes inside,
// '%' an X with two boxes, '&' nothing in particular, '<' and '>' slants on
// an underscore, the broken bar a '|'.
constexpr char32_t segment_unreadable[] = U"$%&@<>\u00A6";

// Characters that fourteen segments draw other than a readout shows them:
// the minus lights both halves of the split middle bar, which reads as
// "- -", and the zero carries the slash that tells it from an O. Seven
// segments draw them as one bar and a plain zero.
constexpr char32_t seven_segment_characters[] = U"-0";

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }
bool is_space(char32_t c) { return c == U' ' || c == 0xA0; }

// The letters of the Windows code page: ASCII, Latin-1 but for the
// multiplication and division signs, the ordinals and the micro sign, and
// the eight of 0x80 to 0x9F.
bool is_letter(char32_t c)
{
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z')) return true;
    if (c >= 0xC0 && c <= 0xFF) return c != 0xD7 && c != 0xF7;
    switch (c) {
    case 0xAA:
    case 0xB5:
    case 0xBA:
    case 0x0152:
    case 0x0153:
    case 0x0160:
    case 0x0161:
    case 0x0178:
    case 0x017D:
    case 0x017E:
    case 0x0192: return true;
    default: return false;
    }
}

// Over the fonts' table and every use of a face: a FreeType face, its
// glyph slot and the library it hangs on are not for two threads at once,
// so a string is drawn whole by one thread at a time, and a face is opened
// by one.
std::mutex& faces_in_use()
{
    static std::mutex* in_use = new std::mutex; // left standing at exit, for a drawing still running
    return *in_use;
}

// One FreeType library for the program; faces hang on it until exit.
FT_Library freetype()
{
    static FT_Library library = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return library;
}

const cairo_user_data_key_t ft_face_key{};

void done_face(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

// The host's own fontconfig configuration, made on the first lookup and
// destroyed at exit: fontconfig keeps parts of a configuration in a form
// that leak checkers cannot follow, so it is let go explicitly. Nothing
// found through it is used after exit.
FcConfig* font_config()
{
    static FcConfig* config = [] {
        FcConfig* c = FcInitLoadConfigAndFonts();
        if (c != nullptr) std::atexit([] { FcConfigDestroy(font_config()); });
        return c;
    }();
    return config;
}

struct FontFile {
    std::string path;
    int         index = 0;
};

// The file of a family by fontconfig; empty when fontconfig would only
// offer some other family in its place.
FontFile find_font_file(const std::string& family, bool bold)
{
    FontFile  found;
    FcConfig* config = font_config();
    if (config == nullptr) return found;
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return found;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult   result = FcResultNoMatch;
    FcPattern* match  = FcFontMatch(config, pattern, &result);
    if (match != nullptr) {
        bool     same_family = false;
        FcChar8* name        = nullptr;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            if (strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0) same_family = true;
        FcChar8* file = nullptr;
        if (same_family && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            found.path = reinterpret_cast<const char*>(file);
            int index  = 0;
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) found.index = index;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

} // namespace

// A loaded face with its vertical metrics in ems.
struct FontPair::Face {
    FT_Face ft = nullptr;
    // The cairo face owns the FreeType face and frees it when its last user
    // (the font caches included) lets go.
    FontFace cairo;
    double   units_per_em = 1000.0;
    double   ascent       = 0.8;
    double   descent      = 0.2;
    double   digit_em     = 0.6; // the advance of a digit: what a segment face's cell holds

    static std::unique_ptr<Face> open(const std::string& path, int index)
    {
        if (path.empty() || freetype() == nullptr) return nullptr;
        FT_Face ft = nullptr;
        if (FT_New_Face(freetype(), path.c_str(), index, &ft) != 0) return nullptr;
        if (!FT_IS_SCALABLE(ft) || ft->units_per_EM == 0) {
            FT_Done_Face(ft);
            return nullptr;
        }
        auto face = std::make_unique<Face>();
        face->ft  = ft;
        face->cairo.reset(cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING));
        if (cairo_font_face_set_user_data(face->cairo.get(), &ft_face_key, ft, done_face) != CAIRO_STATUS_SUCCESS) {
            face->cairo.reset(); // not yet the FreeType face's owner
            FT_Done_Face(ft);
            return nullptr;
        }
        face->units_per_em = ft->units_per_EM;
        face->ascent       = ft->ascender / face->units_per_em;
        face->descent      = -ft->descender / face->units_per_em;
        if (!(face->ascent + face->descent > 0.0)) {
            face->ascent  = 0.8;
            face->descent = 0.2;
        }
        const unsigned eight = face->glyph(U'8');
        if (eight != 0 && face->advance_em(eight) > 0.0) face->digit_em = face->advance_em(eight);
        return face;
    }

    double line_em() const { return ascent + descent; }

    unsigned glyph(char32_t c) const { return FT_Get_Char_Index(ft, FT_ULong(c)); }

    double advance_em(unsigned glyph_index) const
    {
        FT_Fixed advance = 0;
        if (FT_Get_Advance(ft, glyph_index, FT_LOAD_NO_SCALE, &advance) != 0) return 0.0;
        return double(advance) / units_per_em;
    }

    // The closed outlines of a glyph; -1 where it has no outline.
    int contours(unsigned glyph_index) const
    {
        if (FT_Load_Glyph(ft, glyph_index, FT_LOAD_NO_SCALE) != 0) return -1;
        if (ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return -1;
        return ft->glyph->outline.n_contours;
    }
};

// One character's place in a line: nothing, a glyph of a face, or the full
// stop, which the host draws itself.
struct FontPair::Cell {
    enum Kind { blank, glyph, point };
    Kind        kind      = blank;
    const Face* face      = nullptr;
    unsigned    index     = 0; // the glyph in `face`; 0 is its missing-glyph box
    char32_t    character = 0;
};

std::unique_ptr<FontPair> FontPair::load(const std::string& primary_file, const std::string& fallback_file,
                                         bool segment_face, const std::string& seven_segment_file)
{
    const std::lock_guard<std::mutex> lock(faces_in_use());
    std::unique_ptr<FontPair>         pair(new FontPair);
    pair->primary_       = Face::open(primary_file, 0);
    pair->fallback_      = Face::open(fallback_file, 0);
    pair->seven_segment_ = Face::open(seven_segment_file, 0);
    pair->segment_       = segment_face;
    pair->learn_segment_glyphs();
    return pair;
}

FontPair::~FontPair() = default;

bool FontPair::has_faces() const { return primary_ != nullptr || fallback_ != nullptr; }

// A segment face keeps two cells for the display itself: one with every
// segment dark (a blank, DSEG's '!') and one with every segment lit (DSEG's
// '~'). Neither reads as its character, so neither is taken. The lit one has
// the most outlines of all the face's glyphs, more than an '8'. Nor are the
// characters whose segment pictures read as something else.
void FontPair::learn_segment_glyphs()
{
    segment_glyphs_.clear();
    if (!segment_ || primary_ == nullptr) return;
    int most = -1;
    for (char32_t c = 0x21; c < 0x7F; ++c)
        if (const unsigned g = primary_->glyph(c); g != 0) most = std::max(most, primary_->contours(g));
    const unsigned eight         = primary_->glyph(U'8');
    const int      every_segment = eight != 0 && most > primary_->contours(eight) ? most : -1;
    for (int byte = 0; byte < 256; ++byte) {
        const char32_t c = cp1252_to_unicode(uint8_t(byte));
        if (is_control(c) || is_space(c) ||
            std::u32string_view(segment_unreadable).find(c) != std::u32string_view::npos)
            continue;
        const unsigned g = primary_->glyph(c);
        if (g == 0) continue;
        const int n = primary_->contours(g);
        if (n <= 0 || n == every_segment) continue;
        segment_glyphs_.emplace(c, g);
    }
}

unsigned FontPair::segment_glyph(char32_t c) const
{
    const auto it = segment_glyphs_.find(c);
    return it == segment_glyphs_.end() ? 0 : it->second;
}

// A printable character's cell: from the primary face where it shows the
// character (and may be used), a segment face's minus and zero from the
// seven-segment face, else from the fallback; where neither has it, the
// fallback's missing-glyph box.
FontPair::Cell FontPair::glyph_cell(char32_t c, bool primary_allowed) const
{
    if (primary_ && primary_allowed) {
        if (segment_ && seven_segment_ &&
            std::u32string_view(seven_segment_characters).find(c) != std::u32string_view::npos)
            if (const unsigned g = seven_segment_->glyph(c); g != 0)
                return Cell{Cell::glyph, seven_segment_.get(), g, c};
        const unsigned g = segment_ ? segment_glyph(c) : primary_->glyph(c);
        if (g != 0) return Cell{Cell::glyph, primary_.get(), g, c};
    }
    const Face* face = fallback_ ? fallback_.get() : primary_.get();
    return Cell{Cell::glyph, face, face->glyph(c), c};
}

std::vector<std::vector<FontPair::Cell>> FontPair::lay_out(const std::u32string& text, bool single_line) const
{
    std::vector<std::vector<Cell>> lines(1);
    // The word being laid out: where it starts in its line, and whether the
    // segment face has every letter of it so far.
    constexpr std::size_t no_word          = std::size_t(-1);
    std::size_t           word_start       = no_word;
    bool                  word_in_segments = true;
    const auto            end_word         = [&] {
        if (word_start != no_word && !word_in_segments) {
            std::vector<Cell>& line = lines.back();
            for (std::size_t k = word_start; k < line.size(); ++k) line[k] = glyph_cell(line[k].character, false);
        }
        word_start = no_word;
    };

    for (char32_t c : text) {
        if (c == U'\n' && !single_line) {
            end_word();
            lines.emplace_back();
            continue;
        }
        if (is_control(c)) continue;
        std::vector<Cell>& line = lines.back();
        if (!is_letter(c)) {
            end_word();
            if (is_space(c)) line.push_back(Cell{});
            else if (c == U'.') line.push_back(Cell{Cell::point, nullptr, 0, c});
            else line.push_back(glyph_cell(c, true));
            continue;
        }
        if (word_start == no_word) {
            word_start       = line.size();
            word_in_segments = true;
        }
        line.push_back(glyph_cell(c, true));
        if (segment_ && line.back().face != primary_.get()) word_in_segments = false;
    }
    end_word();
    return lines;
}

namespace {

struct CellBox {
    double x, y, w, h;
};

// A glyph in its cell. A segment glyph is stretched so that a digit's
// advance fills the cell's width and the face's line its height; any other
// fills the height with its line and is narrowed where it is wider than the
// cell; either stands in the middle of the cell. The glyph's origin falls on
// whole pixels of the surface (whatever scale the caller drew at), so that
// every cell draws a character alike.
void draw_glyph(cairo_t* cr, const CellBox& cell, cairo_font_face_t* face, unsigned index, double advance_em,
                double ascent_em, double line_em, double stretched_digit_em)
{
    const double sy = cell.h / line_em;
    double       sx = sy;
    if (stretched_digit_em > 0.0) sx = cell.w / stretched_digit_em;
    else if (advance_em * sy > cell.w) sx = cell.w / advance_em;
    cairo_matrix_t size;
    cairo_matrix_init_scale(&size, sx, sy);
    cairo_set_font_face(cr, face);
    cairo_set_font_matrix(cr, &size);
    double x = cell.x + (cell.w - advance_em * sx) / 2.0, y = cell.y + ascent_em * sy;
    cairo_user_to_device(cr, &x, &y);
    x = std::round(x), y = std::round(y);
    cairo_device_to_user(cr, &x, &y);
    const cairo_glyph_t glyph{index, x, y};
    cairo_show_glyphs(cr, &glyph, 1);
}

// The full stop: a square dot on the baseline in the middle of its cell,
// its side a share of the cell height and never under min_point_pixels, on
// whole pixels of the surface so that every pixel of it is fully lit. The
// caller's transform may scale, never turn.
void draw_point(cairo_t* cr, const CellBox& cell, double baseline)
{
    double x = cell.x, y = baseline, w = cell.w, h = cell.h; // in the surface's pixels
    cairo_user_to_device(cr, &x, &y);
    cairo_user_to_device_distance(cr, &w, &h);
    double side         = std::max(min_point_pixels, std::round(point_share * h));
    side                = std::min(side, std::max(1.0, std::floor(std::min(w, h))));
    const double left   = std::round(x + (w - side) / 2.0);
    const double bottom = std::round(y);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, left, bottom - side, side, side);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace

bool FontPair::draw(cairo_t* cr, const std::u32string& text, const TextBox& box, int32_t characters,
                    uint32_t flags) const
// clang-format off
{
    if (!has_faces()) return false;
    if (!(box.w > 0.0) || !(box.h > 0.0)) return true;
    const std::lock_guard<std::mutex> lock(faces_in_use());

    const bool single_line = (flags & DT_SINGLELINE) != 0;
    const std::vector<std::vector<Cell>> lines = lay_out(text, single_line);

    // The cell, fixed for the element whatever its text.
    const Face& cell_face = primary_ ? *primary_ : *fallback_;
    const double cell_h = std::min(box.h, max_cell_pixels);
    const double cell_w = std::min(characters > 0 ? box.w / double(characters) : cell_h * cell_face.digit_em / cell_face.line_em(),
                                    max_cell_pixels);

    const double block = cell_h * double(lines.size());
    double top = box.y;
    if (single_line && (flags & DT_VCENTER)) top = box.y + (box.h - block) / 2.0;
    else if (single_line && (flags & DT_BOTTOM)) top = box.y + box.h - block;

    cairo_save(cr);
    cairo_rectangle(cr, box.x, box.y, box.w, box.h);
    cairo_clip(cr);
    const FontOptions options(cairo_font_options_create());
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(cr, options.get());

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<Cell>& line = lines[i];
        const double width = cell_w * double(line.size());
        double x = box.x;
        const bool fits = characters > 0 ? line.size() <= std::size_t(characters) : width <= box.w;
        if (fits && (flags & DT_CENTER)) x = box.x + (box.w - width) / 2.0;
        else if (fits && (flags & DT_RIGHT)) x = box.x + box.w - width;
        const double line_top = top + double(i) * cell_h;
        for (std::size_t k = 0; k < line.size(); ++k) {
            const Cell& c = line[k];
            const CellBox cell{x + double(k) * cell_w, line_top, cell_w, cell_h};
            if (cell.x >= box.x + box.w) break; // cut where the element ends
            if (c.kind == Cell::point) {
                draw_point(cr, cell, line_top + cell_face.ascent * cell_h / cell_face.line_em());
            } else if (c.kind == Cell::glyph) {
                const bool stretched = segment_ && (c.face == primary_.get() || c.face == seven_segment_.get());
                draw_glyph(cr, cell, c.face->cairo.get(), c.index, c.face->advance_em(c.index), c.face->ascent,
                           c.face->line_em(), stretched ? c.face->digit_em : 0.0);
            }
        }
    }
    cairo_restore(cr);
    return true;
}
// clang-format on

const FontPair* fonts_for(const char* font_name, int32_t weight)
{
    const std::string name    = font_name != nullptr ? font_name : "";
    const bool        segment = name.empty() || strcasecmp(name.c_str(), "Quartz") == 0;
    const bool        bold    = weight >= bold_weight;
    static std::map<std::pair<std::string, bool>, std::unique_ptr<FontPair>>* pairs =
        new std::map<std::pair<std::string, bool>, std::unique_ptr<FontPair>>;
    const std::lock_guard<std::mutex> lock(faces_in_use());
    const auto                        key = std::make_pair(segment ? std::string() : name, bold);
    auto                              it  = pairs->find(key);
    if (it == pairs->end()) {
        const std::string         family   = segment ? segment_family : name;
        const FontFile            primary  = find_font_file(family, bold);
        const FontFile            fallback = find_font_file(fallback_family, bold);
        std::unique_ptr<FontPair> pair(new FontPair);
        pair->primary_  = FontPair::Face::open(primary.path, primary.index);
        pair->fallback_ = FontPair::Face::open(fallback.path, fallback.index);
        if (segment) {
            const FontFile seven = find_font_file(seven_segment_family, bold);
            pair->seven_segment_ = FontPair::Face::open(seven.path, seven.index);
        }
        pair->segment_ = segment;
        pair->learn_segment_glyphs();
        if (!pair->has_faces()) {
            static bool said = false;
            if (!said)
                say("no font file found for \"" + family + "\" nor for \"" + fallback_family +
                    "\"; texts are not drawn");
            said = true;
        } else if (!pair->primary_) {
            say("font \"" + family + "\" not found; its texts are drawn in \"" + fallback_family + "\"");
        }
        it = pairs->emplace(key, std::move(pair)).first;
    }
    return it->second->has_faces() ? it->second.get() : nullptr;
}

} // namespace panelhost
