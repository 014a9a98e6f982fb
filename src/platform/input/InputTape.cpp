/*
 * Stores each frame's input in shared buffers and appends a chosen frame's slices to the caller's
 * containers on playback. Append records offsets and counts rather than pointers, so earlier
 * frames stay valid when a buffer grows. The two polls read the frame set by Seek and do not
 * advance it, so both see the same frame. The key-name functions stand apart from the tape.
 */
#include "platform/input/InputTape.h"

namespace rs {

void InputTape::Reserve(size_t frames, size_t events) {
  frames_.reserve(frames);
  events_.reserve(events);
}

void InputTape::Append(float seconds, int width, int height, std::span<const PointerEvent> events,
                       std::string_view typed, std::span<const Key> keys) {
  Frame f;
  f.seconds = seconds;
  // Both sizes are stored even if one changed. Appending 800x600 twice, then 1024x600, stores
  // 800x600, 0x0 and 1024x600.
  if (width != lastWidth_ || height != lastHeight_ || frames_.empty()) {
    f.width = width;
    f.height = height;
    lastWidth_ = width;
    lastHeight_ = height;
  }
  f.firstEvent = static_cast<uint32_t>(events_.size());
  f.eventCount = static_cast<uint32_t>(events.size());
  events_.insert(events_.end(), events.begin(), events.end());
  f.firstText = static_cast<uint32_t>(text_.size());
  f.textLength = static_cast<uint32_t>(typed.size());
  text_.append(typed);
  f.firstKey = static_cast<uint32_t>(keys_.size());
  f.keyCount = static_cast<uint32_t>(keys.size());
  keys_.insert(keys_.end(), keys.begin(), keys.end());
  frames_.push_back(f);
}

void TapeInput::Poll(std::vector<PointerEvent>& out) {
  // Past the end of the tape nothing is appended, and whatever the caller already had in out
  // stays.
  if (frame_ >= tape_.size()) return;
  const InputTape::Frame& f = tape_.frame(frame_);
  const PointerEvent* e = tape_.events(f);
  out.insert(out.end(), e, e + f.eventCount);
}

void TapeInput::PollText(std::string& typed, std::vector<Key>& keys) {
  if (frame_ >= tape_.size()) return;
  const InputTape::Frame& f = tape_.frame(frame_);
  typed += tape_.text(f);
  const Key* k = tape_.keys(f);
  keys.insert(keys.end(), k, k + f.keyCount);
}

std::string_view KeyName(Key key) {
  static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  switch (key) {
    case Key::Backspace: return "Backspace";
    case Key::Enter: return "Enter";
    case Key::Escape: return "Escape";
    default: break;
  }
  // This relies on the letter keys being consecutive from Key::A: an offset of 2 gives "C".
  const int letter = static_cast<int>(key) - static_cast<int>(Key::A);
  return letter >= 0 && letter < 26 ? kLetters.substr(size_t(letter), 1) : std::string_view("?");
}

bool KeyFromName(std::string_view name, Key& out) {
  if (name == "Backspace") out = Key::Backspace;
  else if (name == "Enter") out = Key::Enter;
  else if (name == "Escape") out = Key::Escape;
  else return name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z' && LetterKey(name[0], out);
  return true;
}

}  // namespace rs
