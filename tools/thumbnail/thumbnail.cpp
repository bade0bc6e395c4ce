// thumbnail.cpp - writes a PNG scaled to a given width, its proportions
// kept, for the pictures in the README (scripts/pictures.sh).
//
//   thumbnail IN.png OUT.png WIDTH
//
// WIDTH is at most the picture's own width: the picture is only made
// smaller. Errors name the file and end with status 1; wrong arguments
// with status 2.
#include <cairo.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

int usage()
{
    std::fputs("usage: thumbnail IN.png OUT.png WIDTH\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) return usage();
    const std::string in = argv[1], out = argv[2];
    char*             end   = nullptr;
    const long        width = std::strtol(argv[3], &end, 10);
    if (end == argv[3] || *end != '\0' || width < 1) return usage();

    cairo_surface_t* source = cairo_image_surface_create_from_png(in.c_str());
    if (cairo_surface_status(source) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "thumbnail: %s: %s\n", in.c_str(), cairo_status_to_string(cairo_surface_status(source)));
        cairo_surface_destroy(source);
        return 1;
    }
    const int sw = cairo_image_surface_get_width(source);
    const int sh = cairo_image_surface_get_height(source);
    if (width > sw) {
        std::fprintf(stderr, "thumbnail: %s is %d pixels wide, less than %ld\n", in.c_str(), sw, width);
        cairo_surface_destroy(source);
        return 1;
    }
    const int        w      = static_cast<int>(width);
    const int        h      = static_cast<int>((2L * width * sh + sw) / (2L * sw)); // rounded
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h > 0 ? h : 1);
    cairo_t*         cr     = cairo_create(target);
    cairo_scale(cr, static_cast<double>(w) / sw, static_cast<double>(h > 0 ? h : 1) / sh);
    cairo_set_source_surface(cr, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(target, out.c_str());
    cairo_surface_destroy(target);
    cairo_surface_destroy(source);
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "thumbnail: %s: %s\n", out.c_str(), cairo_status_to_string(status));
        return 1;
    }
    return 0;
}
