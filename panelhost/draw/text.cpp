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
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "panelhost/core/boundary.h"
#include "panelhost/core/message.h"
#include "panelhost/draw/cairo_handles.h"

namespace panelhost {

namespace {

constexpr const char* segment_family = "DSEG14 Classic";
constexpr const char* fallback_family = "DejaVu Sans";
constexpr int32_t bold_weight = 600; // from this weight up the bold face

bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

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
    int index = 0;
};

// The file of a family by fontconfig; empty when fontconfig would only
// offer some other family in its place.
FontFile find_font_file(const std::string& family, bool bold)
{
    FontFile found;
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
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match != nullptr) {
        bool same_family = false;
        FcChar8* name = nullptr;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
            if (strcasecmp(reinterpret_cast<const char*>(name), family.c_str()) == 0) same_family = true;
        FcChar8* file = nullptr;
        if (same_family && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            found.path = reinterpret_cast<const char*>(file);
            int index = 0;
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
    double units_per_em = 1000.0;
    double ascent = 0.8;
    double descent = 0.2;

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
        face->ft = ft;
        face->cairo.reset(cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING));
        if (cairo_font_face_set_user_data(face->cairo.get(), &ft_face_key, ft, done_face) != CAIRO_STATUS_SUCCESS) {
            face->cairo.reset(); // not yet the FreeType face's owner
            FT_Done_Face(ft);
            return nullptr;
        }
        face->units_per_em = ft->units_per_EM;
        face->ascent = ft->ascender / face->units_per_em;
        face->descent = -ft->descender / face->units_per_em;
        if (!(face->ascent + face->descent > 0.0)) {
            face->ascent = 0.8;
            face->descent = 0.2;
        }
        return face;
    }

    unsigned glyph(char32_t c) const { return FT_Get_Char_Index(ft, FT_ULong(c)); }

    double advance_em(unsigned glyph_index) const
    {
        FT_Fixed advance = 0;
        if (FT_Get_Advance(ft, glyph_index, FT_LOAD_NO_SCALE, &advance) != 0) return 0.0;
        return double(advance) / units_per_em;
    }
};

std::unique_ptr<FontPair> FontPair::load(const std::string& primary_file, const std::string& fallback_file,
                                         bool segment_cells)
{
    std::unique_ptr<FontPair> pair(new FontPair);
    pair->primary_ = Face::open(primary_file, 0);
    pair->fallback_ = Face::open(fallback_file, 0);
    pair->segment_cells_ = segment_cells;
    return pair;
}

FontPair::~FontPair() = default;

bool FontPair::has_faces() const { return primary_ != nullptr || fallback_ != nullptr; }

bool FontPair::draw(cairo_t* cr, const std::u32string& text, const TextBox& box, uint32_t flags) const
{
    if (!has_faces()) return false;
    if (!(box.w > 0.0) || !(box.h > 0.0)) return true;

    struct Placed {
        const Face* face;
        unsigned glyph;
        double x_em; // from the start of its line
    };
    struct Line {
        std::vector<Placed> glyphs;
        double width_em = 0.0;
    };

    // Each character from the first face that has it.
    const bool single_line = (flags & DT_SINGLELINE) != 0;
    std::vector<Line> lines(1);
    for (char32_t c : text) {
        if (c == U'\n' && !single_line) {
            lines.emplace_back();
            continue;
        }
        if (is_control(c)) continue;
        Line& line = lines.back();
        const Face* face = nullptr;
        unsigned glyph = 0;
        if (primary_ && (glyph = primary_->glyph(c)) != 0) {
            face = primary_.get();
        } else if (fallback_ && (glyph = fallback_->glyph(c)) != 0) {
            face = fallback_.get();
        } else {
            face = fallback_ ? fallback_.get() : primary_.get();
            glyph = 0;
        }
        if (c == U' ' && face == primary_.get() && segment_cells_) {
            // A blank display cell: as wide as a digit, so that padded
            // readouts keep their columns.
            const unsigned blank = primary_->glyph(U'!');
            line.width_em += primary_->advance_em(blank != 0 ? blank : glyph);
            continue;
        }
        line.glyphs.push_back({face, glyph, line.width_em});
        line.width_em += face->advance_em(glyph);
    }

    const Face& metrics = primary_ ? *primary_ : *fallback_;
    const double line_em = metrics.ascent + metrics.descent;
    double size = box.h / (line_em * double(lines.size()));
    double widest_em = 0.0;
    for (const Line& line : lines) widest_em = std::max(widest_em, line.width_em);
    if (widest_em * size > box.w) size = box.w / widest_em;

    const double block = line_em * size * double(lines.size());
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
    cairo_set_font_size(cr, size);

    std::vector<cairo_glyph_t> run;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const double width = line.width_em * size;
        double x = box.x;
        if (flags & DT_CENTER) x = box.x + (box.w - width) / 2.0;
        else if (flags & DT_RIGHT) x = box.x + box.w - width;
        const double baseline = top + (double(i) * line_em + metrics.ascent) * size;

        // Runs of glyphs from one face at a time.
        for (std::size_t k = 0; k < line.glyphs.size();) {
            const Face* face = line.glyphs[k].face;
            run.clear();
            for (; k < line.glyphs.size() && line.glyphs[k].face == face; ++k)
                run.push_back({line.glyphs[k].glyph, x + line.glyphs[k].x_em * size, baseline});
            cairo_set_font_face(cr, face->cairo.get());
            cairo_show_glyphs(cr, run.data(), int(run.size()));
        }
    }
    cairo_restore(cr);
    return true;
}

const FontPair* fonts_for(const char* font_name, int32_t weight)
{
    const std::string name = font_name != nullptr ? font_name : "";
    const bool segment = name.empty() || strcasecmp(name.c_str(), "Quartz") == 0;
    const bool bold = weight >= bold_weight;
    static std::map<std::pair<std::string, bool>, std::unique_ptr<FontPair>>* pairs =
        new std::map<std::pair<std::string, bool>, std::unique_ptr<FontPair>>;
    const auto key = std::make_pair(segment ? std::string() : name, bold);
    auto it = pairs->find(key);
    if (it == pairs->end()) {
        const std::string family = segment ? segment_family : name;
        const FontFile primary = find_font_file(family, bold);
        const FontFile fallback = find_font_file(fallback_family, bold);
        std::unique_ptr<FontPair> pair(new FontPair);
        pair->primary_ = FontPair::Face::open(primary.path, primary.index);
        pair->fallback_ = FontPair::Face::open(fallback.path, fallback.index);
        pair->segment_cells_ = segment;
        if (!pair->has_faces()) {
            static bool said = false;
            if (!said)
                say("no font file found for \"" + family + "\" nor for \"" + fallback_family + "\"; texts are not drawn");
            said = true;
        } else if (!pair->primary_) {
            say("font \"" + family + "\" not found; its texts are drawn in \"" + fallback_family + "\"");
        }
        it = pairs->emplace(key, std::move(pair)).first;
    }
    return it->second->has_faces() ? it->second.get() : nullptr;
}

} // namespace panelhost
