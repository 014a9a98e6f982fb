#include "platform/backends/sdl/SdlWindow.h"

#include <SDL.h>

#include "platform/backends/gl/GlFunctions.h"

namespace rs {

SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(SDL_GLContext(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SdlWindow::OpenResult SdlWindow::Open(const std::string& title, int width, int height, std::string& why) {
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // A browser page always has its canvas; a desktop needs an X or Wayland display.
  if (!gl::kEs && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") && !asked) {
    // Said before SDL probes its drivers, which print their own complaints.
    why = "neither DISPLAY nor WAYLAND_DISPLAY is set";
    return OpenResult::NoDisplay;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    why = SDL_GetError();
    return OpenResult::NoDisplay;
  }
  videoStarted_ = true;
  // With no screen SDL falls back on drivers that show nothing; those count as no
  // display unless asked for by name (SDL_VIDEODRIVER=offscreen draws without one).
  const char* driver = SDL_GetCurrentVideoDriver();
  bool invisible = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  if (invisible && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
    why = std::string("only the '") + driver + "' video driver, which shows nothing, is available";
    return OpenResult::NoDisplay;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gl::kEs ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gl::kEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    why = SDL_GetError();
    return OpenResult::NoDisplay;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    why = std::string("no ") + gl::kApiName + " context: " + SDL_GetError();
    return OpenResult::NoDisplay;
  }
  SDL_GL_MakeCurrent(window_, SDL_GLContext(context_));
  vsync_ = SDL_GL_SetSwapInterval(1) == 0;
  std::string missing;
  if (!gl::Load(SDL_GL_GetProcAddress, missing)) {
    why = "the OpenGL driver lacks " + missing;
    return OpenResult::NoDisplay;
  }
  return OpenResult::Ok;
}

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

void SdlWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

}  // namespace rs
