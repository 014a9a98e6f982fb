#include "platform/input/InputTape.h"

namespace rs {
namespace {
// Ten minutes at 60 frames a second before the first growth.
constexpr size_t kReservedFrames = 36000;
constexpr size_t kReservedEvents = 8192;
}  // namespace

InputTape::InputTape() {
  frames_.reserve(kReservedFrames);
  events_.reserve(kReservedEvents);
}

void InputTape::Append(float seconds, int width, int height, const std::vector<PointerEvent>& events,
                       std::string_view typed, const std::vector<Key>& keys) {
  AppendFrame(seconds, width, height, events.data(), events.size(), typed, keys.data(), keys.size());
}

void InputTape::AppendFrame(float seconds, int width, int height, const PointerEvent* events, size_t eventCount,
                            std::string_view typed, const Key* keys, size_t keyCount) {
  Frame f;
  f.seconds = seconds;
  if (width != lastWidth_ || height != lastHeight_ || frames_.empty()) {
    f.width = width;
    f.height = height;
    lastWidth_ = width;
    lastHeight_ = height;
  }
  f.firstEvent = static_cast<uint32_t>(events_.size());
  f.eventCount = static_cast<uint32_t>(eventCount);
  events_.insert(events_.end(), events, events + eventCount);
  f.firstText = static_cast<uint32_t>(text_.size());
  f.textLength = static_cast<uint32_t>(typed.size());
  text_.append(typed);
  f.firstKey = static_cast<uint32_t>(keys_.size());
  f.keyCount = static_cast<uint32_t>(keyCount);
  keys_.insert(keys_.end(), keys, keys + keyCount);
  frames_.push_back(f);
}

void InputTape::Clear() {
  frames_.clear();
  events_.clear();
  text_.clear();
  keys_.clear();
  lastWidth_ = lastHeight_ = 0;
}

void TapeInput::Poll(std::vector<PointerEvent>& out) {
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
