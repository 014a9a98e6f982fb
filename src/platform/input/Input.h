#pragma once
// Touch input. Positions are screen pixels with the origin at the bottom-left
// corner and y pointing up. The primary pointer (mouse button 0) mirrors touch 0.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace rs {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;  // movement since the last frame
  TouchPhase phase = TouchPhase::Began;
};

/// A raw pointer event as a platform or a script delivers it.
struct PointerEvent {
  enum class Kind { Down, Move, Up, Cancel } kind;
  int fingerId = 0;
  Vector2 position;
};

/// Keys the engine reads: the ones that editing a text field needs, and the
/// letters (developer shortcuts on devices with a keyboard).
enum class Key {
  Backspace, Enter, Escape,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z
};
/// The letter key for 'a'..'z' or 'A'..'Z'; false for any other character.
constexpr bool LetterKey(char c, Key& out) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c < 'A' || c > 'Z') return false;
  out = static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
  return true;
}

/// Where input comes from: the window's events or a script.
class InputSource {
 public:
  virtual ~InputSource() = default;
  /// Appends the events that arrived since the last frame.
  virtual void Poll(std::vector<PointerEvent>& out) = 0;
  /// Appends the text typed (UTF-8) and the keys pressed since the last frame
  /// (a letter typed into a text field comes both as text and as its key). A
  /// source without a keyboard keeps this default.
  virtual void PollText(std::string& typed, std::vector<Key>& keys) {}
};

/// Input for headless runs and tests: queue events, they arrive at the next frame.
class ScriptedInput : public InputSource {
 public:
  void Poll(std::vector<PointerEvent>& out) override;
  /// Finger goes down (and stays down) at a screen position.
  void Down(Vector2 position, int fingerId = 0) { queue_.push_back({PointerEvent::Kind::Down, fingerId, position}); }
  /// Held finger moves to a position.
  void Move(Vector2 position, int fingerId = 0) { queue_.push_back({PointerEvent::Kind::Move, fingerId, position}); }
  /// Finger lifts.
  void Up(int fingerId = 0) { queue_.push_back({PointerEvent::Kind::Up, fingerId, {}}); }
  /// Text typed on the keyboard (UTF-8), arriving with the next frame.
  void Type(std::string_view utf8) { typed_ += utf8; }
  /// A key pressed, arriving with the next frame.
  void Press(Key key) { keys_.push_back(key); }
  void PollText(std::string& typed, std::vector<Key>& keys) override;
  bool empty() const { return queue_.empty() && typed_.empty() && keys_.empty(); }

 private:
  std::vector<PointerEvent> queue_;
  std::string typed_;
  std::vector<Key> keys_;
};

/// This frame's input, built by the frame loop from the source's events.
class SceneGraph;

class InputState {
 public:
  /// The input of the world this graph belongs to; an idle state (no touches, no keys)
  /// for a graph without input, such as the asset checker's scratch graph.
  static const InputState& Of(const SceneGraph& graph);
  /// Applies the events of a new frame: touches that ended last frame go, new phases come.
  void BeginFrame(const std::vector<PointerEvent>& events);
  const std::vector<Touch>& touches() const { return touches_; }
  /// No touch is down or ending and no event waits for the next frame.
  bool settled() const { return touches_.empty() && deferred_.empty(); }
  bool buttonDown() const { return buttonDown_; }
  bool buttonHeld() const { return buttonHeld_; }
  bool buttonUp() const { return buttonUp_; }
  Vector2 pointerPosition() const { return pointer_; }
  /// Takes this frame's typed text and keys from the source (nullptr: none).
  void BeginTextFrame(InputSource* source);
  /// Text typed this frame (UTF-8).
  const std::string& typedText() const { return typed_; }
  /// Keys pressed this frame, in order.
  const std::vector<Key>& keysPressed() const { return keys_; }
  void SetScreenSize(int w, int h) { width_ = w; height_ = h; }
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }

 private:
  Touch* FindTouch(int fingerId);
  /// A touch of the finger ended in this frame.
  bool EndedThisFrame(int fingerId) const;
  std::vector<Touch> touches_;
  std::vector<PointerEvent> pending_, deferred_;
  bool buttonDown_ = false, buttonHeld_ = false, buttonUp_ = false;
  Vector2 pointer_;
  int width_ = 1080, height_ = 1920;
  std::string typed_;
  std::vector<Key> keys_;
};

/// Static access to the current world's input.
class Input {
 public:
  static int touchCount();
  /// Touch by index (0 .. touchCount-1); a default touch when out of range.
  static Touch GetTouch(int index);
  /// Primary pointer pressed this frame / held / released this frame (button 0 only).
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  /// Primary pointer position in screen pixels (z is 0).
  static Vector3 mousePosition();
  /// Text typed this frame (UTF-8).
  static std::string inputString();
  /// True when the key was pressed this frame.
  static bool GetKeyDown(Key key);
};

/// Screen size in pixels.
class Screen {
 public:
  static int width();
  static int height();
  /// A horizontal position in pixels as a fraction of the screen width; the middle
  /// (0.5) while the screen has no width.
  static float FractionOfWidth(float x);
};

}  // namespace rs
