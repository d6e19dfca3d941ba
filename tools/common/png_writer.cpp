/*
 * Saves and loads 8-bit pictures through libpng, with rows packed top to bottom without padding.
 * WritePngRgb feeds libpng row by row and removes its output when a write fails. The other two
 * functions use the simplified png_image interface, and reading first pulls the whole file into
 * memory.
 */
#include "common/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "settings/read_file.h"

namespace tools {

bool WritePngRgb(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
                 std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    // The cast comes first so the product is computed in size_t, not int. A longer buffer passes
    // and its extra bytes are ignored.
    if (rgb.size() < size_t(width) * height * 3) return fail("the picture is too small");
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return fail(std::strerror(errno));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, so a failure in the png calls below
    // runs this cleanup too.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        const int code = errno;
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        std::remove(path.c_str());
        return fail(code ? std::strerror(code) : "the PNG library failed");
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(rgb.data() + size_t(y) * width * 3));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The bytes reach the disk at the close: a full disk shows only there.
    errno = 0;
    // The error flag must be read before fclose ends the stream.
    const bool written = std::ferror(f) == 0;
    if (std::fclose(f) == 0 && written) return true;
    const int code = errno;
    std::remove(path.c_str());
    return fail(code ? std::strerror(code) : "the file could not be written");
}

bool WritePngRgba(const std::string& path, int width, int height,
                  const std::vector<uint8_t>& rgba) {
    if (rgba.size() != size_t(width) * height * 4) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    const int ok =
        png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), width * 4, nullptr);
    png_image_free(&image);
    return ok != 0;
}

bool ReadPngRgb(const std::string& path, int* width, int* height, std::vector<uint8_t>* rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> bytes;
    if (!krolan::ReadFile(path, krolan::kPictureFileLimit, &bytes, nullptr)) return false;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    image.format = PNG_FORMAT_RGB;
    // The format is set before sizing, so a 4 by 2 picture gets 4 * 2 * 3 = 24 bytes. The zeros
    // matter: with no background given, libpng blends transparent pixels onto this buffer, so they
    // come out black.
    rgb->assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgb->data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    *width = int(image.width);
    *height = int(image.height);
    return true;
}

}  // namespace tools
