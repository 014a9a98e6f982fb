/*
 * Queues pointer events, typed text and key presses as Handle receives SDL events, until Poll and
 * PollText append them to the caller's lists and empty the queues. Mouse and fingers share one set
 * of touch numbers, so mouseHeld_ and fingers_ are consulted together before a number is given
 * out.
 */
#include "platform/backends/sdl/SdlInput.h"

#include <algorithm>

#include <SDL.h>

namespace rs {

// Window coordinates can be coarser than drawable pixels. With an 800x600 window and a 1600x1200
// drawable the scale is 2, so window point (0, 0) becomes (1, 1199).
Vector2 SdlInput::FromWindow(int x, int y) const {
  int ww = 1, wh = 1, dw = 1, dh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  float sx = ww > 0 ? float(dw) / float(ww) : 1.0f, sy = wh > 0 ? float(dh) / float(wh) : 1.0f;
  // Pixel centres, flipped so that y grows upwards.
  return {(float(x) + 0.5f) * sx, float(dh) - (float(y) + 0.5f) * sy};
}

Vector2 SdlInput::FromNormalized(float x, float y) const {
  int dw = 1, dh = 1;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  return {x * float(dw), (1.0f - y) * float(dh)};
}

// Returns the number a known finger already holds. For an unknown one it assigns a number if
// create is set, else gives -1. With the mouse held, the first finger gets 1; after fingers 0 and
// 1, lifting 0 lets the next finger take 0.
int SdlInput::FingerSlot(int64_t sdlFinger, bool create) {
  for (const Finger& f : fingers_)
    if (f.sdlId == sdlFinger) return f.fingerId;
  if (!create) return -1;
  // The lowest number not held by another finger or by the mouse.
  int id = 0;
  for (;; ++id) {
    bool taken = (id == 0 && mouseHeld_) ||
                 std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.fingerId == id; });
    if (!taken) break;
  }
  fingers_.push_back({sdlFinger, id});
  return id;
}

void SdlInput::Handle(const SDL_Event& e) {
  using Kind = PointerEvent::Kind;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL can synthesize mouse events from touches; taking them as well would report the same
      // touch twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      // The mouse is always touch 0, so its press is dropped while a finger holds that number.
      if (std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.fingerId == 0; })) break;
      mouseHeld_ = true;
      queue_.push_back({Kind::Down, 0, FromWindow(e.button.x, e.button.y)});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) break;
      queue_.push_back({Kind::Move, 0, FromWindow(e.motion.x, e.motion.y)});
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
      mouseHeld_ = false;
      // Up carries no position, so a Move first delivers the point of release.
      queue_.push_back({Kind::Move, 0, FromWindow(e.button.x, e.button.y)});
      queue_.push_back({Kind::Up, 0, {}});
      break;
    case SDL_FINGERDOWN: {
      int id = FingerSlot(int64_t(e.tfinger.fingerId), true);
      queue_.push_back({Kind::Down, id, FromNormalized(e.tfinger.x, e.tfinger.y)});
      break;
    }
    case SDL_FINGERMOTION: {
      int id = FingerSlot(int64_t(e.tfinger.fingerId), false);
      // Motion from a finger with no slot, such as one dropped by CancelAll, is ignored.
      if (id >= 0) queue_.push_back({Kind::Move, id, FromNormalized(e.tfinger.x, e.tfinger.y)});
      break;
    }
    case SDL_FINGERUP: {
      int id = FingerSlot(int64_t(e.tfinger.fingerId), false);
      if (id < 0) break;
      queue_.push_back({Kind::Move, id, FromNormalized(e.tfinger.x, e.tfinger.y)});
      queue_.push_back({Kind::Up, id, {}});
      // Frees the number for the next finger, once its last events are queued.
      std::erase_if(fingers_, [&](const Finger& f) { return f.fingerId == id; });
      break;
    }
    case SDL_KEYDOWN: {
      const SDL_Keycode sym = e.key.keysym.sym;
      Key key;
      // Held Backspace repeats, as editing expects; other keys count once per press.
      if (sym == SDLK_BACKSPACE) keys_.push_back(Key::Backspace);
      else if (e.key.repeat) break;
      else if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) keys_.push_back(Key::Enter);
      else if (sym == SDLK_ESCAPE) keys_.push_back(Key::Escape);
      else if (sym >= SDLK_a && sym <= SDLK_z && LetterKey(static_cast<char>(sym), key)) keys_.push_back(key);
      break;
    }
    case SDL_TEXTINPUT: typed_ += e.text.text; break;
    default: break;
  }
}

// Clearing the held state makes later motion and release events of these touches fall through
// until a new press. Events already queued stay, ahead of the Cancel.
void SdlInput::CancelAll() {
  if (mouseHeld_) queue_.push_back({PointerEvent::Kind::Cancel, 0, {}});
  for (const Finger& f : fingers_) queue_.push_back({PointerEvent::Kind::Cancel, f.fingerId, {}});
  mouseHeld_ = false;
  fingers_.clear();
}

void SdlInput::Poll(std::vector<PointerEvent>& out) {
  out.insert(out.end(), queue_.begin(), queue_.end());
  queue_.clear();
}

void SdlInput::PollText(std::string& typed, std::vector<Key>& keys) {
  typed += typed_;
  keys.insert(keys.end(), keys_.begin(), keys_.end());
  typed_.clear();
  keys_.clear();
}

}  // namespace rs
