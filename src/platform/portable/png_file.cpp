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

bool ReadPngRgba(const char* path, int maxSide, int* width, int* height,
                 std::vector<uint8_t>* rgba) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> bytes;
    if (!krolan::ReadFile(path, krolan::kPictureFileLimit, &bytes, nullptr)) return false;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    if (image.width == 0 || image.height == 0 || image.width > png_uint_32(maxSide) ||
        image.height > png_uint_32(maxSide)) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    rgba->assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgba->data(), 0, nullptr)) {
        png_image_free(&image);
        rgba->clear();
        return false;
    }
    *width = int(image.width);
    *height = int(image.height);
    return true;
}

}  // namespace platform::portable
