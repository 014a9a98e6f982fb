#pragma once
// Draws the screen widgets' triangle list over the scene: alpha blended, in
// order, clipped per command, textured from the engine's CPU textures. Textures
// are uploaded on first use, again when their version changes, and dropped when
// they have not been drawn for a few seconds.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/backends/gl/GlFunctions.h"
#include "platform/backends/gl/GlProgram.h"
#include "platform/ui/UiDrawList.h"

namespace rs {

class GlUiPass {
 public:
  GlUiPass() = default;
  ~GlUiPass();
  GlUiPass(const GlUiPass&) = delete;
  GlUiPass& operator=(const GlUiPass&) = delete;

  bool Init(std::string& error);
  /// Draws the list into the bound framebuffer of the given size; returns the draw calls made.
  int Draw(const UiDrawList& list, int width, int height);
  /// Number of textures held on the GPU.
  size_t textureCount() const { return textures_.size(); }
  /// The GPU copy of a CPU texture, uploaded (again) when needed and marked used
  /// this frame; null gives a white texture. The 3-D pass's sprites share it.
  GLuint TextureFor(const Texture* texture);

 private:
  struct GpuTexture {
    GLuint id = 0;
    uint32_t version = 0;
    int width = 0, height = 0;
    bool linear = true;
    uint64_t lastUsed = 0;
  };
  void DropUnused();

  GlProgram program_;
  GLint uScreen_ = -1, uTexture_ = -1;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
  size_t vboBytes_ = 0, iboBytes_ = 0;
  uint64_t frame_ = 0;
  std::unordered_map<uint32_t, GpuTexture> textures_;
};

}  // namespace rs
