#pragma once
// Which OpenGL this build draws with: OpenGL 3.3 core on a desktop, OpenGL ES 3.0
// (WebGL 2) in a browser. The renderer uses only what both have; the differences
// are the header, the context the window asks for and the first lines of a shader.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>
#endif

namespace rs::gl {

#ifdef __EMSCRIPTEN__
inline constexpr bool kEs = true;
inline constexpr const char* kShaderPreamble = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
inline constexpr const char* kApiName = "OpenGL ES 3.0";
#else
inline constexpr bool kEs = false;
inline constexpr const char* kShaderPreamble = "#version 330 core\n";
inline constexpr const char* kApiName = "OpenGL 3.3";
#endif

}  // namespace rs::gl
