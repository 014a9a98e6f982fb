/*
 * Builds a zero-filled RGBA8 pixel buffer of at least 1 × 1 and numbers textures from 1.
 */
#include "platform/render/Texture.h"

#include <atomic>

namespace rs {

namespace {
std::atomic<uint32_t> nextTextureId{1};
}

Texture::Texture(int width, int height)
    : width_(width > 0 ? width : 1),
      height_(height > 0 ? height : 1),
      pixels_(size_t(width_) * size_t(height_) * 4u, 0),
      id_(nextTextureId++) {}

}  // namespace rs
