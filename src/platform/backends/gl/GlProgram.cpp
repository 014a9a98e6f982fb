/*
 * Turns GLSL text into a linked program object. Build compiles each stage through Compile, links
 * the two, and replaces the held program only once linking has succeeded, so a failed rebuild
 * leaves the earlier program in use.
 */
#include "platform/backends/gl/GlProgram.h"

#include <vector>

namespace rs {

namespace {
constexpr const char* kVersion = gl::kShaderPreamble;

GLuint Compile(GLenum stage, std::string_view defines, std::string_view body, std::string& error) {
  GLuint s = gl::CreateShader(stage);
  const char* parts[] = {kVersion, defines.data(), body.data()};
  // The views need not end in a zero byte, so their sizes are passed; -1 marks the version line as
  // zero-terminated.
  const GLint lengths[] = {-1, GLint(defines.size()), GLint(body.size())};
  gl::ShaderSource(s, 3, parts, lengths);
  gl::CompileShader(s);
  GLint ok = 0;
  gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    gl::GetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(size_t(std::max(len, 1)));
    gl::GetShaderInfoLog(s, GLsizei(log.size()), nullptr, log.data());
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
    gl::DeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

GlProgram::~GlProgram() {
  // Also tests the entry point, so nothing is called through a null one.
  if (id_ && gl::DeleteProgram) gl::DeleteProgram(id_);
}

bool GlProgram::Build(std::string_view vertex, std::string_view fragment, std::string_view defines,
                      std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, defines, vertex, error);
  if (!vs) return false;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, defines, fragment, error);
  if (!fs) {
    gl::DeleteShader(vs);
    return false;
  }
  GLuint p = gl::CreateProgram();
  gl::AttachShader(p, vs);
  gl::AttachShader(p, fs);
  gl::LinkProgram(p);
  // An attached shader is only marked for deletion and goes away with the program.
  gl::DeleteShader(vs);
  gl::DeleteShader(fs);
  GLint ok = 0;
  gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    gl::GetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(size_t(std::max(len, 1)));
    gl::GetProgramInfoLog(p, GLsizei(log.size()), nullptr, log.data());
    error = std::string("link: ") + log.data();
    gl::DeleteProgram(p);
    return false;
  }
  // Uniform locations fetched from the earlier program must be fetched again after this.
  if (id_) gl::DeleteProgram(id_);
  id_ = p;
  return true;
}

}  // namespace rs
