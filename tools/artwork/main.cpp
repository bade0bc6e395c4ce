// artwork - draws every bitmap that the modules carry.
//
//   artwork write RESOURCES   draw all into RESOURCES/<module>/<id>.bmp
//   artwork check RESOURCES   exit 1 unless every file is what the generator draws
//   artwork png DIR           write each as DIR/<module>_<id>.png, for a look
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/artwork/artwork.h"

namespace fs = std::filesystem;

namespace {

fs::path bitmap_path(const fs::path& root, const artwork::Bitmap& b)
{
    return root / b.module / (std::to_string(b.id) + ".bmp");
}

int write_all(const fs::path& root)
{
    for (const auto& b : artwork::all_bitmaps()) {
        const auto bytes = artwork::encode_dib(b, artwork::draw_pixels(b));
        const fs::path path = bitmap_path(root, b);
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "artwork: %s: cannot write\n", path.c_str());
            return 1;
        }
    }
    std::printf("artwork: wrote %zu bitmaps under %s\n", artwork::all_bitmaps().size(), root.c_str());
    return 0;
}

int check_all(const fs::path& root)
{
    int bad = 0;
    for (const auto& b : artwork::all_bitmaps()) {
        const auto bytes = artwork::encode_dib(b, artwork::draw_pixels(b));
        const fs::path path = bitmap_path(root, b);
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> committed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in.good() && committed.empty()) {
            std::fprintf(stderr, "artwork: %s: missing\n", path.c_str());
            ++bad;
        } else if (committed != bytes) {
            std::fprintf(stderr, "artwork: %s: differs from what the generator draws\n", path.c_str());
            ++bad;
        }
    }
    // Every committed bitmap must come from the generator.
    if (fs::is_directory(root)) {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.path().extension() != ".bmp") continue;
            bool known = false;
            for (const auto& b : artwork::all_bitmaps()) known = known || bitmap_path(root, b) == entry.path();
            if (!known) {
                std::fprintf(stderr, "artwork: %s: no generator draws this file\n", entry.path().c_str());
                ++bad;
            }
        }
    }
    if (bad != 0) {
        std::fprintf(stderr, "artwork: %d of the files are out of date; run 'artwork write %s'\n", bad, root.c_str());
        return 1;
    }
    std::printf("artwork: %zu bitmaps match\n", artwork::all_bitmaps().size());
    return 0;
}

int png_all(const fs::path& dir)
{
    fs::create_directories(dir);
    for (const auto& b : artwork::all_bitmaps()) {
        const auto pixels = artwork::draw_pixels(b);
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, b.width, b.height);
        cairo_surface_flush(s);
        unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < b.height; ++y)
            std::memcpy(data + std::size_t(y) * stride, &pixels[std::size_t(y) * b.width], std::size_t(b.width) * 4);
        cairo_surface_mark_dirty(s);
        const fs::path path = dir / (std::string(b.module) + "_" + std::to_string(b.id) + ".png");
        const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(s);
        if (!ok) {
            std::fprintf(stderr, "artwork: %s: cannot write\n", path.c_str());
            return 1;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "write") == 0) return write_all(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "check") == 0) return check_all(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "png") == 0) return png_all(argv[2]);
    std::fprintf(stderr, "usage: artwork write RESOURCES | artwork check RESOURCES | artwork png DIR\n");
    return argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) ? 0 : 2;
}
