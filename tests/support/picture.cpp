// picture.cpp - PNG files read through cairo into plain pixels.
#include "tests/support/picture.h"

#include <cairo.h>

#include <cmath>
#include <cstring>

namespace test_support {

Picture::Picture(const std::filesystem::path& file)
{
    // For a missing or broken file cairo still returns a surface, with the error in its status, so
    // take() can be handed the result unchecked.
    take(cairo_image_surface_create_from_png(file.string().c_str()));
}

Picture Picture::from_png(const std::string& bytes)
{
    struct Reading {
        const std::string& bytes;
        std::size_t        at = 0;
    } reading{bytes};
    const auto read = [](void* closure, unsigned char* data, unsigned int length) {
        auto* r = static_cast<Reading*>(closure);
        // The subtraction cannot wrap, because `at` grows only after this check passes; bytes that
        // end early become a read error, leaving ok() false.
        if (r->bytes.size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
        std::memcpy(data, r->bytes.data() + r->at, length);
        r->at += length;
        return CAIRO_STATUS_SUCCESS;
    };
    Picture picture;
    picture.take(cairo_image_surface_create_from_png_stream(read, &reading));
    return picture;
}

// Takes ownership of the surface and destroys it on either path, so the pixels are copied out
// first.
void Picture::take(cairo_surface_t* surface)
{
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(surface);
        width_                      = cairo_image_surface_get_width(surface);
        height_                     = cairo_image_surface_get_height(surface);
        const unsigned char* data   = cairo_image_surface_get_data(surface);
        const int            stride = cairo_image_surface_get_stride(surface);
        argb_.resize(std::size_t(width_) * std::size_t(height_));
        // Rows in cairo's buffer lie stride bytes apart, which may exceed width * 4; copying row
        // by row packs them without padding.
        for (int y = 0; y < height_; ++y)
            std::memcpy(&argb_[std::size_t(y) * std::size_t(width_)], data + std::size_t(y) * std::size_t(stride),
                        std::size_t(width_) * 4);
        ok_ = true;
    }
    cairo_surface_destroy(surface);
}

Rgba Picture::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const uint32_t argb = argb_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
    // For example, 0x80402010 gives r 64, g 32, b 16, a 128, with the colours still premultiplied.
    return {int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF), int(argb >> 24)};
}

// Floor keeps -0.5 outside, at -1; a plain cast would give pixel 0.
Rgba Picture::at(double x, double y) const { return at(int(std::floor(x)), int(std::floor(y))); }

uint32_t Picture::rgb(int x, int y) const
{
    const Rgba c = at(x, y);
    // Premultiplied colours already equal the result over black, so alpha is dropped.
    return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
}

} // namespace test_support
