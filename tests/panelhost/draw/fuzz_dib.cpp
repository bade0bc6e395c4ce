// libFuzzer harness: any bytes as a module's bitmap. The reader must refuse
// or decode them without reading outside the input, and a decoded image
// must hold exactly width x height pixels.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "panelhost/core/dib.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    panelhost::Image image;
    std::string      error;
    if (panelhost::decode_dib(data, size, image, error)) {
        if (image.width <= 0 || image.height <= 0 ||
            image.pixels.size() != size_t(image.width) * size_t(image.height) || !error.empty())
            std::abort();
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
