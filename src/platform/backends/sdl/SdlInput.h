#pragma once
// Turns the window's mouse and touch events into the engine's pointer events:
// the left mouse button is touch 0 (down, moves while held, up); fingers of a
// touch screen take the lowest free touch numbers. Positions are converted to
// drawable pixels with the origin at the bottom-left corner, y up. The keyboard
// gives typed text (UTF-8), Backspace, Enter and Escape, and the letter keys.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/Input.h"

union SDL_Event;
struct SDL_Window;

namespace rs {

class SdlInput : public InputSource {
 public:
  explicit SdlInput(SDL_Window* window) : window_(window) {}

  /// Takes one window event (others are ignored).
  void Handle(const SDL_Event& event);
  /// Ends every held touch (the window lost focus).
  void CancelAll();
  void Poll(std::vector<PointerEvent>& out) override;
  void PollText(std::string& typed, std::vector<Key>& keys) override;

 private:
  Vector2 FromWindow(int x, int y) const;
  Vector2 FromNormalized(float x, float y) const;
  int FingerSlot(int64_t sdlFinger, bool create);

  SDL_Window* window_;
  std::vector<PointerEvent> queue_;
  std::string typed_;
  std::vector<Key> keys_;
  bool mouseHeld_ = false;
  struct Finger {
    int64_t sdlId;
    int fingerId;
  };
  std::vector<Finger> fingers_;
};

}  // namespace rs
