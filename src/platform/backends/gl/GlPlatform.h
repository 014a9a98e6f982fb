#pragma once
// Which OpenGL this build draws with: OpenGL 3.3 core on a desktop, OpenGL ES 3.0
// (WebGL 2) in a browser. The renderer uses only what both have; the differences
// are the header, the context the window asks for and the first lines of a shader.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#include <emscripten.h>
#else
#include <GL/glcorearb.h>
#endif

namespace rs::gl {

#ifdef __EMSCRIPTEN__
inline constexpr bool kEs = true;
inline constexpr const char* kShaderPreamble = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
inline constexpr const char* kApiName = "OpenGL ES 3.0";

/// What to ask glGetString for the device's name: a browser says "WebKit WebGL" for
/// GL_RENDERER and names the real device (SwiftShader, a phone's GPU) only through
/// WEBGL_debug_renderer_info, which this turns on.
inline GLenum DeviceNameQuery() {
  EM_ASM({
    if (typeof GLctx !== 'undefined' && GLctx) GLctx.getExtension('WEBGL_debug_renderer_info');
  });
  return 0x9246;  // UNMASKED_RENDERER_WEBGL
}
#else
inline constexpr bool kEs = false;
inline constexpr const char* kShaderPreamble = "#version 330 core\n";
inline constexpr const char* kApiName = "OpenGL 3.3";

inline GLenum DeviceNameQuery() { return GL_RENDERER; }
#endif

}  // namespace rs::gl
