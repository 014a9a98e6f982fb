/*
 * Draws a list of widgets in one pass, keeping a GL copy of each texture the list uses. Init must
 * succeed first; each Draw then uploads the whole list and issues its commands in order, asking
 * TextureFor for each texture. The frame counter that Draw advances also dates the cached
 * textures, and DropUnused deletes those left unused too long. The GL context must be current
 * throughout.
 */
#include "platform/backends/gl/GlUiPass.h"

#include <cstddef>
#include <vector>

#include "platform/backends/gl/GlShaders.h"
#include "platform/render/Texture.h"

namespace rs {

namespace {
// Draw checks only every 60th frame, so a texture really goes 601 to 660 frames after its last
// use.
constexpr uint64_t kForgetAfterFrames = 600;  // about ten seconds at 60 fps
}

// Without loaded GL functions there is nothing to delete with. The zero tests cover an Init that
// stopped at the program, before creating these objects.
GlUiPass::~GlUiPass() {
  if (!gl::DeleteTextures) return;
  for (auto& [id, t] : textures_) gl::DeleteTextures(1, &t.id);
  if (white_) gl::DeleteTextures(1, &white_);
  if (vbo_) gl::DeleteBuffers(1, &vbo_);
  if (ibo_) gl::DeleteBuffers(1, &ibo_);
  if (vao_) gl::DeleteVertexArrays(1, &vao_);
}

bool GlUiPass::Init(std::string& error) {
  if (!program_.Build(GlShaders::kUiVertex, GlShaders::kUiFragment, "", error)) return false;
  uScreen_ = program_.Uniform("uScreen");
  uTexture_ = program_.Uniform("uTexture");
  gl::GenVertexArrays(1, &vao_);
  gl::GenBuffers(1, &vbo_);
  gl::GenBuffers(1, &ibo_);
  gl::BindVertexArray(vao_);
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array object records this binding, so it must be made while vao_ is bound. The
  // attribute pointers below likewise capture the buffer bound to GL_ARRAY_BUFFER at that moment.
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const auto stride = GLsizei(sizeof(UiVertex));
  gl::EnableVertexAttribArray(0);
  gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
  gl::EnableVertexAttribArray(1);
  gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  gl::EnableVertexAttribArray(2);
  // Normalised: bytes 0 to 255 reach the shader as 0.0 to 1.0.
  gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
  gl::BindVertexArray(0);

  const uint8_t white[4] = {255, 255, 255, 255};
  gl::GenTextures(1, &white_);
  gl::BindTexture(GL_TEXTURE_2D, white_);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

// A null texture yields the white texel without binding it, so the caller binds the result itself.
// Pixels are sent again only when the version or filter has changed; otherwise the call costs a
// lookup and a bind.
GLuint GlUiPass::TextureFor(const Texture* texture) {
  if (!texture) return white_;
  GpuTexture& t = textures_[texture->id()];
  t.lastUsed = frame_;
  bool fresh = t.id == 0;
  if (fresh) gl::GenTextures(1, &t.id);
  gl::BindTexture(GL_TEXTURE_2D, t.id);
  if (fresh || t.version != texture->version() || t.linear != texture->linearFilter) {
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // New dimensions need new storage; at the same size the existing storage is refilled.
    if (fresh || t.width != texture->width() || t.height != texture->height()) {
      gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->pixels().data());
    } else {
      gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->width(), texture->height(), GL_RGBA, GL_UNSIGNED_BYTE,
                        texture->pixels().data());
    }
    // The minifying filter has to be set, because GL's default expects mipmaps and only level 0 is
    // uploaded.
    GLint filter = texture->linearFilter ? GL_LINEAR : GL_NEAREST;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.version = texture->version();
    t.width = texture->width();
    t.height = texture->height();
    t.linear = texture->linearFilter;
  }
  return t.id;
}

void GlUiPass::DropUnused() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > kForgetAfterFrames) {
      gl::DeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

// Returns the number of draw calls. It leaves the depth test and face culling off, so a later pass
// that needs them must enable them.
int GlUiPass::Draw(const UiDrawList& list, int width, int height) {
  // Counted even for an empty list, so textures go on ageing while no widgets show.
  ++frame_;
  if (frame_ % 60 == 0) DropUnused();
  if (list.commands.empty() || list.indices.empty()) return 0;

  gl::BindVertexArray(vao_);
  size_t vbytes = list.vertices.size() * sizeof(UiVertex), ibytes = list.indices.size() * sizeof(uint32_t);
  gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
  if (vbytes > vboBytes_) {
    // Twice the need, so a slowly growing list seldom reallocates: 10,000 bytes arriving at an
    // 8,000-byte buffer make it 20,000.
    vboBytes_ = vbytes * 2;
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vboBytes_), nullptr, GL_STREAM_DRAW);
  }
  gl::BufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vbytes), list.vertices.data());
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  if (ibytes > iboBytes_) {
    iboBytes_ = ibytes * 2;
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(iboBytes_), nullptr, GL_STREAM_DRAW);
  }
  gl::BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ibytes), list.indices.data());

  program_.Use();
  gl::Uniform2f(uScreen_, float(width), float(height));
  gl::Uniform1i(uTexture_, 0);
  gl::ActiveTexture(GL_TEXTURE0);
  gl::Viewport(0, 0, width, height);
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::Enable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75,
  // where the colour factors would give 0.5.
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  int calls = 0;
  for (const UiDrawCommand& cmd : list.commands) {
    if (cmd.indexCount == 0) continue;
    if (cmd.clipped) {
      if (cmd.clip.width <= 0 || cmd.clip.height <= 0) continue;
      gl::Enable(GL_SCISSOR_TEST);
      gl::Scissor(cmd.clip.x, cmd.clip.y, cmd.clip.width, cmd.clip.height);
    } else {
      gl::Disable(GL_SCISSOR_TEST);
    }
    gl::BindTexture(GL_TEXTURE_2D, TextureFor(cmd.texture));
    // With an index buffer bound, the pointer is a byte offset: firstIndex 6 becomes 24.
    gl::DrawElements(GL_TRIANGLES, GLsizei(cmd.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(size_t(cmd.firstIndex) * sizeof(uint32_t)));
    ++calls;
  }
  // The scissor also limits clears, so left on it would confine the next one to the last clip
  // rectangle.
  gl::Disable(GL_SCISSOR_TEST);
  gl::Disable(GL_BLEND);
  gl::BindVertexArray(0);
  return calls;
}

}  // namespace rs
