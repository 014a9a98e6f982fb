#pragma once
// Writes RGBA pixels (rows top to bottom) to a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace rs {

class PngWriter {
 public:
  /// False with the reason in `error` when the file cannot be written.
  static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                    std::string& error);
};

}  // namespace rs
