#include "platform/input/Input.h"

#include <algorithm>

#include "platform/scene/SceneGraph.h"

namespace rs {

void ScriptedInput::Poll(std::vector<PointerEvent>& out) {
  out.insert(out.end(), queue_.begin(), queue_.end());
  queue_.clear();
}

void ScriptedInput::PollText(std::string& typed, std::vector<Key>& keys) {
  typed += typed_;
  keys.insert(keys.end(), keys_.begin(), keys_.end());
  typed_.clear();
  keys_.clear();
}

void InputState::BeginTextFrame(InputSource* source) {
  typed_.clear();
  keys_.clear();
  if (source) source->PollText(typed_, keys_);
}

Touch* InputState::FindTouch(int fingerId) {
  for (auto& t : touches_)
    if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
  return nullptr;
}

bool InputState::EndedThisFrame(int fingerId) const {
  // Touches that ended earlier were dropped at the frame's start.
  return std::any_of(touches_.begin(), touches_.end(), [fingerId](const Touch& t) {
    return t.fingerId == fingerId && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled);
  });
}

void InputState::BeginFrame(const std::vector<PointerEvent>& events) {
  // Touches that ended last frame are gone; the others start the frame stationary.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  bool wasHeld = buttonHeld_;
  buttonDown_ = buttonUp_ = false;

  // A touch that began and ended within one frame still shows Began first; its end
  // arrives with the next frame. Likewise a finger that lifts and goes down again
  // within one frame ends its touch now and begins the new one with the next frame.
  // Once an event of a finger waits, the finger's later events wait behind it.
  pending_.swap(deferred_);
  deferred_.clear();
  pending_.insert(pending_.end(), events.begin(), events.end());
  auto waits = [this](int fingerId) {
    return std::any_of(deferred_.begin(), deferred_.end(), [fingerId](const PointerEvent& d) { return d.fingerId == fingerId; });
  };
  for (const PointerEvent& e : pending_) {
    if (waits(e.fingerId)) {
      deferred_.push_back(e);
      continue;
    }
    Touch* t = FindTouch(e.fingerId);
    switch (e.kind) {
      case PointerEvent::Kind::Down:
        if (t) {  // a second down without an up: treat as a move
          t->deltaPosition += e.position - t->position;
          t->position = e.position;
          if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
        } else if (EndedThisFrame(e.fingerId)) {
          deferred_.push_back(e);
        } else {
          touches_.push_back({e.fingerId, e.position, {}, TouchPhase::Began});
        }
        break;
      case PointerEvent::Kind::Move:
        if (t) {
          t->deltaPosition += e.position - t->position;
          t->position = e.position;
          if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
        }
        break;
      case PointerEvent::Kind::Up:
      case PointerEvent::Kind::Cancel:
        if (t && t->phase == TouchPhase::Began) deferred_.push_back(e);
        else if (t) t->phase = e.kind == PointerEvent::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        break;
    }
  }
  // The primary pointer follows touch 0 (the mouse in the window).
  const Touch* primary = nullptr;
  for (auto& t : touches_)
    if (t.fingerId == 0) { primary = &t; break; }
  bool held = primary && primary->phase != TouchPhase::Ended && primary->phase != TouchPhase::Canceled;
  bool began = primary && primary->phase == TouchPhase::Began;
  if (primary) pointer_ = primary->position;
  buttonDown_ = began;
  buttonUp_ = (wasHeld || began) && !held;
  buttonHeld_ = held;
}

namespace {
InputState* State() { return SceneGraph::HasCurrent() ? SceneGraph::Current().system<InputState>() : nullptr; }
}  // namespace

const InputState& InputState::Of(const SceneGraph& graph) {
  static const InputState idle;
  const InputState* s = graph.system<InputState>();
  return s ? *s : idle;
}

int Input::touchCount() { auto* s = State(); return s ? static_cast<int>(s->touches().size()) : 0; }
Touch Input::GetTouch(int index) {
  auto* s = State();
  if (!s || index < 0 || index >= static_cast<int>(s->touches().size())) return {};
  return s->touches()[index];
}
bool Input::GetMouseButtonDown(int button) { auto* s = State(); return button == 0 && s && s->buttonDown(); }
bool Input::GetMouseButton(int button) { auto* s = State(); return button == 0 && s && s->buttonHeld(); }
bool Input::GetMouseButtonUp(int button) { auto* s = State(); return button == 0 && s && s->buttonUp(); }
Vector3 Input::mousePosition() {
  auto* s = State();
  return s ? Vector3(s->pointerPosition(), 0.0f) : Vector3{};
}

std::string Input::inputString() {
  auto* s = State();
  return s ? s->typedText() : std::string();
}
bool Input::GetKeyDown(Key key) {
  auto* s = State();
  if (!s) return false;
  for (Key k : s->keysPressed())
    if (k == key) return true;
  return false;
}

int Screen::width() { auto* s = State(); return s ? s->screenWidth() : 0; }
int Screen::height() { auto* s = State(); return s ? s->screenHeight() : 0; }

float Screen::FractionOfWidth(float x) {
  const int w = width();
  return w > 0 ? x / float(w) : 0.5f;
}

}  // namespace rs
