/*
 * Writes paletted pictures and reads PNGs as RGBA through libpng's simplified API, where one
 * png_image struct carries the size, format and state from call to call. Reading goes in two
 * steps, so the header's size can be checked before memory is set aside for the pixels.
 */
#include "portable/png_file.h"

#include <png.h>

#include <cstring>

#include "settings/read_file.h"

namespace platform::portable {

bool WriteIndexedPng(FILE* file, int width, int height, const uint8_t* indices,
                     const uint8_t colours[768]) {
    if (!file || width <= 0 || height <= 0) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = 256;
    // The game is still running: speed over a few saved kilobytes.
    image.flags = PNG_IMAGE_FLAG_FAST;
    const int ok = png_image_write_to_stdio(&image, file, 0, indices, width, colours);
    png_image_free(&image);
    return ok != 0;
}

bool ReadPngRgba(const char* path, int maxSide, int* width, int* height, std::vector<uint8_t>* rgba,
                 std::string* why) {
    // Returns false so that each failure can be reported and returned in one statement; `width`
    // and `height` stay untouched on every such path.
    auto fail = [&](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    std::vector<uint8_t> bytes;
    krolan::ReadProblem problem;
    if (!krolan::ReadFile(path, krolan::kPictureFileLimit, &bytes, &problem))
        return fail(problem.reason);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return fail("not a PNG picture");
    // Checked before the allocation below, so a header claiming a huge size costs no memory.
    if (image.width == 0 || image.height == 0 || image.width > png_uint_32(maxSide) ||
        image.height > png_uint_32(maxSide)) {
        png_image_free(&image);
        return fail("not a picture of 1 to " + std::to_string(maxSide) + " pixels a side");
    }
    // Set between the two read steps: libpng converts whatever the file holds to this format, 4
    // bytes a pixel, so 32 x 32 needs 4096 bytes.
    image.format = PNG_FORMAT_RGBA;
    rgba->assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgba->data(), 0, nullptr)) {
        png_image_free(&image);
        rgba->clear();
        return fail("a damaged PNG picture");
    }
    *width = int(image.width);
    *height = int(image.height);
    return true;
}

}  // namespace platform::portable
