#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context (vsync on
// when the display offers it), resizable, in drawable pixels on high-density
// screens. Owns SDL's video subsystem while it is open.
#include <string>

struct SDL_Window;
union SDL_Event;

namespace rs {

class SdlWindow {
 public:
  enum class OpenResult { Ok, NoDisplay };

  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  /// Opens the window and its GL context and loads the GL entry points.
  /// NoDisplay (with the reason in `why`) when there is no screen to open it on
  /// or no usable OpenGL.
  OpenResult Open(const std::string& title, int width, int height, std::string& why);
  /// Shows the frame just drawn.
  void Swap();
  /// The area OpenGL draws into, in pixels.
  void DrawableSize(int& width, int& height) const;
  SDL_Window* handle() const { return window_; }
  /// Whether the display waits for its refresh on Swap.
  bool vsync() const { return vsync_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool videoStarted_ = false;
  bool vsync_ = false;
};

}  // namespace rs
