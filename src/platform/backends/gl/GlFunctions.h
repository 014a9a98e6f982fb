/*
 * Keeps a single table of OpenGL functions and generates everything else about them from it: the
 * declarations here, and the definitions and the loading code in GlFunctions.cpp. The results are
 * global function pointers in rs::gl, shared by all code that includes this header. They start out
 * null and Load fills them in, so it has to return true before a call is made through any of them.
 * The table is also the list of what must exist at run time, because Load fails on the first
 * function it cannot find.
 */
#pragma once
// The OpenGL entry points the renderer uses, loaded at start-up through the
// window system's lookup (SDL_GL_GetProcAddress). Only what OpenGL 3.3 core and
// OpenGL ES 3.0 both have, so that a phone or browser build can follow.
// Call them as gl::Clear(...).
#include <string>

#include "platform/backends/gl/GlPlatform.h"

// Each row gives a pointer type and the function's name without its gl prefix, and X decides what
// the row becomes. X(PFNGLCLEARPROC, Clear) turns into an extern declaration, a null definition
// and a lookup of "glClear". The spelling must match OpenGL exactly, since a wrong name still
// compiles and fails only in Load. Add only functions the program cannot run without, and each
// just once, as a repeated row would define its pointer twice. Every row but the last needs its
// closing backslash, and a // comment inside the list would swallow the rows after it.
#define RS_GL_FUNCTIONS(X)                                              \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                              \
  X(PFNGLATTACHSHADERPROC, AttachShader)                                \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                                    \
  X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                          \
  X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                        \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                                  \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                          \
  X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                      \
  X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)                          \
  X(PFNGLBUFFERDATAPROC, BufferData)                                    \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                              \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)            \
  X(PFNGLCLEARPROC, Clear)                                              \
  X(PFNGLCLEARCOLORPROC, ClearColor)                                    \
  X(PFNGLCOLORMASKPROC, ColorMask)                                      \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                              \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                              \
  X(PFNGLCREATESHADERPROC, CreateShader)                                \
  X(PFNGLCULLFACEPROC, CullFace)                                        \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                              \
  X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                    \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                              \
  X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                  \
  X(PFNGLDELETESHADERPROC, DeleteShader)                                \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                            \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                    \
  X(PFNGLDEPTHFUNCPROC, DepthFunc)                                      \
  X(PFNGLDEPTHMASKPROC, DepthMask)                                      \
  X(PFNGLDISABLEPROC, Disable)                                          \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)        \
  X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced)                  \
  X(PFNGLDRAWBUFFERSPROC, DrawBuffers)                                  \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                                \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)              \
  X(PFNGLENABLEPROC, Enable)                                            \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)          \
  X(PFNGLFINISHPROC, Finish)                                            \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)          \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                \
  X(PFNGLFRONTFACEPROC, FrontFace)                                      \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                                    \
  X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                          \
  X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                        \
  X(PFNGLGENTEXTURESPROC, GenTextures)                                  \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                          \
  X(PFNGLGETERRORPROC, GetError)                                        \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                                  \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                      \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                        \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                                  \
  X(PFNGLGETSTRINGPROC, GetString)                                      \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                    \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                                  \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                                  \
  X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                              \
  X(PFNGLREADBUFFERPROC, ReadBuffer)                                    \
  X(PFNGLREADPIXELSPROC, ReadPixels)                                    \
  X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                  \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample) \
  X(PFNGLSCISSORPROC, Scissor)                                          \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                                \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                    \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                              \
  X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                              \
  X(PFNGLUNIFORM1FPROC, Uniform1f)                                      \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                                      \
  X(PFNGLUNIFORM2FPROC, Uniform2f)                                      \
  X(PFNGLUNIFORM3FPROC, Uniform3f)                                      \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                                      \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                        \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                                    \
  X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                            \
  X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                  \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                  \
  X(PFNGLVIEWPORTPROC, Viewport)

namespace rs::gl {

// The extern matters because many source files can include this header: without it each would
// define its own set of pointers and the link would fail on duplicates. The macro supplies the
// semicolon itself, as the rows of the table have no separator between them.
#define RS_GL_DECLARE(type, name) extern type name;
// Expands to one declaration per row, such as extern PFNGLCLEARPROC Clear. Declaration and
// definition come from the same row, so their types cannot drift apart. The namespace keeps short
// names like Clear, Enable and Finish from clashing with other code. On Windows the system's
// lookup depends on the current OpenGL context, so a context has to be current before Load runs.
RS_GL_FUNCTIONS(RS_GL_DECLARE)
#undef RS_GL_DECLARE

/// Looks every entry point up; false with the first missing name in `missing`.
bool Load(void* (*lookup)(const char* name), std::string& missing);

}  // namespace rs::gl
