// artwork - draws every bitmap that the modules carry, and the panels'
// background bitmaps.
//
//   artwork write RESOURCES        draw all into RESOURCES/<module>/<id>.bmp
//   artwork check RESOURCES        exit 1 unless every file is what the generator draws
//   artwork png DIR                write each as DIR/<module>_<id>.png, for a look
//   artwork panels write SOURCE    draw the panels' backgrounds into SOURCE/<folder>/<file>
//   artwork panels check SOURCE    exit 1 unless every one is what the generator draws
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tools/artwork/artwork.h"

namespace fs = std::filesystem;

namespace {

// Each bitmap with the file it goes to.
using Files = std::vector<std::pair<fs::path, artwork::Bitmap>>;

// Builds each target path from the table entry: a bitmap of module "kvx" goes to
// root/kvx/<id>.bmp. The root is used exactly as given, and check_all relies on that spelling when
// it matches paths.
Files module_files(const fs::path& root)
{
    Files files;
    for (const auto& b : artwork::all_bitmaps())
        files.emplace_back(root / b.module / (std::to_string(b.id) + ".bmp"), b);
    return files;
}

// Converts each panel entry with bitmap(), so write_all and check_all handle panels and module
// bitmaps through the same code.
Files panel_files(const fs::path& source)
{
    Files files;
    for (const auto& p : artwork::all_panel_bitmaps()) files.emplace_back(source / p.folder / p.file, p.bitmap());
    return files;
}

// Stops at the first file that fails and returns 1; files written before it stay on disk. `root`
// serves only the closing message, since the paths in `files` already contain it.
int write_all(const Files& files, const fs::path& root)
{
    for (const auto& [path, b] : files) {
        const auto bytes = artwork::encode_dib(b, artwork::draw_pixels(b));
        // An ofstream creates no folders, so without this the first write into a fresh tree would
        // fail.
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "artwork: %s: cannot write\n", path.c_str());
            return 1;
        }
    }
    std::printf("artwork: wrote %zu bitmaps under %s\n", files.size(), root.c_str());
    return 0;
}

// Every file is what the generator draws, and every .bmp under the folders
// `scanned` comes from the generator.
int check_all(const Files& files, const std::vector<fs::path>& scanned, const std::string& rewrite)
{
    int                bad = 0;
    std::set<fs::path> known;
    for (const auto& [path, b] : files) {
        // Recorded before the comparison, so a file that differs is reported once here and not
        // again as a stray by the scan below.
        known.insert(path);
        const auto                 bytes = artwork::encode_dib(b, artwork::draw_pixels(b));
        std::ifstream              in(path, std::ios::binary);
        const std::vector<uint8_t> committed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // A file that cannot be opened leaves the stream failed and the vector empty. An empty
        // file that does open keeps the stream good, because the buffer iterators set no stream
        // flags, and so it counts as differing.
        if (!in.good() && committed.empty()) {
            std::fprintf(stderr, "artwork: %s: missing\n", path.c_str());
            ++bad;
        } else if (committed != bytes) {
            std::fprintf(stderr, "artwork: %s: differs from what the generator draws\n", path.c_str());
            ++bad;
        }
    }
    for (const fs::path& root : scanned) {
        // The recursive iterator throws on a folder that does not exist.
        if (!fs::is_directory(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            // Paths compare by their text, which works because the scanned folders and the known
            // paths start from the same root. The extension match is exact; other files are
            // ignored.
            if (entry.path().extension() != ".bmp" || known.count(entry.path()) != 0) continue;
            std::fprintf(stderr, "artwork: %s: no generator draws this file\n", entry.path().c_str());
            ++bad;
        }
    }
    if (bad != 0) {
        std::fprintf(stderr, "artwork: %d of the files are out of date; run 'artwork %s'\n", bad, rewrite.c_str());
        return 1;
    }
    std::printf("artwork: %zu bitmaps match\n", files.size());
    return 0;
}

// The folders whose bitmaps are panels' backgrounds: panels/ and every
// folder of the panels' table.
std::vector<fs::path> panel_folders(const fs::path& source)
{
    std::vector<fs::path> folders{source / "panels"};
    for (const auto& p : artwork::all_panel_bitmaps()) {
        const fs::path folder     = source / p.folder;
        bool           inside_one = false;
        // A folder already covered by an earlier one is left out, or its strays would be counted
        // twice. Relative to source/panels, source/panels/demo is "demo" and so inside;
        // source/other is "../other" and gets its own scan. A repeated folder gives "." and is
        // dropped too.
        for (const fs::path& f : folders) {
            const auto rel = folder.lexically_relative(f);
            inside_one     = inside_one || (!rel.empty() && *rel.begin() != "..");
        }
        if (!inside_one) folders.push_back(folder);
    }
    return folders;
}

// Covers the modules' bitmaps only. Module and id are joined in the name because all the pictures
// share one folder.
int png_all(const fs::path& dir)
{
    fs::create_directories(dir);
    for (const auto& b : artwork::all_bitmaps()) {
        const auto       pixels = artwork::draw_pixels(b);
        cairo_surface_t* s      = cairo_image_surface_create(CAIRO_FORMAT_RGB24, b.width, b.height);
        cairo_surface_flush(s);
        unsigned char* data   = cairo_image_surface_get_data(s);
        // Cairo chooses the stride, which may exceed width * 4, while the drawn pixels are packed
        // without gaps; hence the copy row by row.
        const int      stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < b.height; ++y)
            std::memcpy(data + std::size_t(y) * stride, &pixels[std::size_t(y) * b.width], std::size_t(b.width) * 4);
        // Cairo must be told of pixels changed behind its back before it uses the surface again.
        cairo_surface_mark_dirty(s);
        const fs::path path = dir / (std::string(b.module) + "_" + std::to_string(b.id) + ".png");
        // The result is kept so that the surface is released on success and failure alike.
        const bool     ok   = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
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
    // Tests argc first, so argv is never read past its end.
    const auto is = [&](int i, const char* word) { return argc > i && std::strcmp(argv[i], word) == 0; };
    if (argc == 3 && is(1, "write")) return write_all(module_files(argv[2]), argv[2]);
    if (argc == 3 && is(1, "check"))
        return check_all(module_files(argv[2]), {argv[2]}, std::string("write ") + argv[2]);
    if (argc == 3 && is(1, "png")) return png_all(argv[2]);
    if (argc == 4 && is(1, "panels") && is(2, "write")) return write_all(panel_files(argv[3]), argv[3]);
    if (argc == 4 && is(1, "panels") && is(2, "check"))
        return check_all(panel_files(argv[3]), panel_folders(argv[3]), std::string("panels write ") + argv[3]);
    std::fprintf(stderr,
                 "usage: artwork write RESOURCES | artwork check RESOURCES | artwork png DIR\n"
                 "       artwork panels write SOURCE | artwork panels check SOURCE\n");
    return argc == 2 && (is(1, "--help") || is(1, "-h")) ? 0 : 2;
}
