#pragma once
// A tape of what reached a world's input, frame by frame: the frame's real time,
// the screen size when it changed, the pointer events, the typed text and the keys.
// The world writes it while it runs (World::SetInputTape); TapeInput plays it back
// as an input source, so a run can be played again the way it went, whatever its
// input came from (a window's mouse, a script, a bot).
//
// Appending keeps everything in a few flat buffers: a frame costs no allocation
// beyond their amortised growth.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/Input.h"

namespace rs {

class InputTape {
 public:
  /// One frame on the tape; its events, text and keys are slices of the shared buffers.
  struct Frame {
    float seconds = 0;        // the real time the frame lasted
    int width = 0, height = 0;  // the screen size, when it changed this frame (0: unchanged)
    uint32_t firstEvent = 0, eventCount = 0;
    uint32_t firstText = 0, textLength = 0;
    uint32_t firstKey = 0, keyCount = 0;
  };

  /// Makes room for `frames` frames and `events` pointer events, so that a run that
  /// stays within them appends without allocating.
  void Reserve(size_t frames, size_t events);
  /// Notes one frame. `width`/`height` are the screen size at its start: noted when it
  /// differs from the last size noted (the first frame always notes it).
  void Append(float seconds, int width, int height, std::span<const PointerEvent> events, std::string_view typed,
              std::span<const Key> keys);

  size_t size() const { return frames_.size(); }
  /// The screen size noted last (0 before the first frame).
  int lastWidth() const { return lastWidth_; }
  int lastHeight() const { return lastHeight_; }
  const Frame& frame(size_t i) const { return frames_[i]; }
  const PointerEvent* events(const Frame& f) const { return events_.data() + f.firstEvent; }
  std::string_view text(const Frame& f) const { return std::string_view(text_).substr(f.firstText, f.textLength); }
  const Key* keys(const Frame& f) const { return keys_.data() + f.firstKey; }

 private:
  std::vector<Frame> frames_;
  std::vector<PointerEvent> events_;
  std::string text_;
  std::vector<Key> keys_;
  int lastWidth_ = 0, lastHeight_ = 0;
};

/// Plays a tape back as the world's input: Seek(i) before frame i, and the world's
/// poll gets that frame's events, text and keys.
class TapeInput : public InputSource {
 public:
  explicit TapeInput(const InputTape& tape) : tape_(tape) {}
  /// The frame whose input the next poll delivers.
  void Seek(size_t frame) { frame_ = frame; }
  void Poll(std::vector<PointerEvent>& out) override;
  void PollText(std::string& typed, std::vector<Key>& keys) override;

 private:
  const InputTape& tape_;
  size_t frame_ = 0;
};

/// The name of a key in records and logs ("Backspace", "Enter", "Escape", "A".."Z").
std::string_view KeyName(Key key);
/// The key of a name KeyName gives; false for any other text.
bool KeyFromName(std::string_view name, Key& out);

}  // namespace rs
