#pragma once
// A linked shader program built from GLSL sources in the subset that OpenGL 3.3
// core and OpenGL ES 3.0 share; the version line and any #defines are put in
// front of both stages.
#include <string>
#include <string_view>

#include "platform/backends/gl/GlFunctions.h"

namespace rs {

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles and links; false with the compiler's message in `error`.
  bool Build(std::string_view vertex, std::string_view fragment, std::string_view defines, std::string& error);
  void Use() const { gl::UseProgram(id_); }
  GLint Uniform(const char* name) const { return gl::GetUniformLocation(id_, name); }
  GLuint id() const { return id_; }

 private:
  GLuint id_ = 0;
};

}  // namespace rs
