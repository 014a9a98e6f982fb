/*
 * Checks the pixel buffer and passes it to libpng's simplified write API, turning a refusal or a
 * libpng error into false with a reason in `error`.
 */
#include "platform/backends/gl/PngWriter.h"

#include <cstring>

#include <png.h>

namespace rs {

bool PngWriter::Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                      std::string& error) {
  // A 2 x 2 image needs 16 bytes; a longer buffer is accepted and its tail ignored.
  if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
    error = "no pixels to write";
    return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), width * 4, nullptr)) {
    error = image.message[0] ? image.message : "cannot write the file";
    png_image_free(&image);
    return false;
  }
  return true;
}

}  // namespace rs
