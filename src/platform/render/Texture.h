#pragma once
// A texture as the engine keeps it: RGBA8 pixels in memory. The renderer uploads
// it on first use and again whenever its version changes (atlases grow glyph by
// glyph), and forgets it when it is no longer drawn.
#include <cstdint>
#include <vector>

namespace rs {

class Texture {
 public:
  /// A transparent width × height texture.
  Texture(int width, int height);
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  /// Rows bottom to top, 4 bytes a pixel (r, g, b, a).
  std::vector<uint8_t>& pixels() { return pixels_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  /// Unique for the life of the program, never reused.
  uint32_t id() const { return id_; }
  /// Bumped by MarkChanged; the renderer re-uploads when it differs.
  uint32_t version() const { return version_; }
  /// Call after editing pixels().
  void MarkChanged() { ++version_; }
  /// Smooth (true) or nearest-pixel sampling.
  bool linearFilter = true;

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
  uint32_t id_;
  uint32_t version_ = 1;
};

}  // namespace rs
