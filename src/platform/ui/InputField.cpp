/*
 * A click gives the field focus, and Update then applies each frame's typed text and keys to a
 * copy of the text before storing it. Changes pass through the character limit, and Show rebuilds
 * what the text and placeholder widgets display. Listeners are called after the new text is stored
 * and shown, so they can read or change the field from inside the event.
 */
#include "platform/input/Input.h"
#include "platform/ui/InputField.h"

#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Utf8.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

namespace rs {

void InputField::DeclareFields(FieldList<InputField>& f) {
  f.Inherit<Selectable>()
      .Add("text", &InputField::text_)
      .Add("characterLimit", &InputField::characterLimit)
      .Add("textComponent", &InputField::textComponent)
      .Add("placeholder", &InputField::placeholder);
}

RS_REGISTER_COMPONENT(InputField);

std::string InputField::Limited(std::string value) const {
  if (characterLimit <= 0) return value;
  size_t i = 0;
  // Counts code points but cuts at a byte offset, so no character is split. With limit 2, "aéb"
  // stops after 1 + 2 bytes and leaves "aé".
  for (int n = 0; i < value.size() && n < characterLimit; ++n) Utf8::Next(value, i);
  value.resize(i);
  return value;
}

void InputField::SetTextWithoutNotify(std::string value) {
  text_ = Limited(std::move(value));
  Show();
}

void InputField::SetText(std::string value) {
  value = Limited(std::move(value));
  // Compared after the cut: with limit 3 and "abc" stored, setting "abcd" raises no event.
  if (value == text_) return;
  text_ = std::move(value);
  Show();
  onValueChanged.Invoke(text_);
}

void InputField::Awake() {
  Selectable::Awake();
  // The text field can be filled without the setters, so the limit is applied here, without an
  // event.
  text_ = Limited(text_);
  Show();
}

void InputField::Show() {
  if (Text* t = textComponent.Get()) {
    t->richText = false;
    std::string shown = text_;
    // The caret goes into the displayed copy alone; text_ and the events do not contain it.
    if (focused_ && caretShown_) shown += '|';
    if (shown != t->text()) t->SetText(std::move(shown));
  }
  // The placeholder also hides during an edit, even while the text is still empty.
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty() && !focused_);
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  focused_ = true;
  caretShown_ = true;
  EventSystem::SetFocus(this);
  Show();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  if (EventSystem::focusedInputField() == this) EventSystem::SetFocus(nullptr);
  OnFocusLost();
}

void InputField::OnFocusLost() {
  if (!focused_) return;
  // Cleared before Show, which drops the caret, and before the event. The check above makes
  // onEndEdit fire once per edit, even if releasing the focus has already led here.
  focused_ = false;
  Show();
  onEndEdit.Invoke(text_);
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::OnPointerClick(const PointerEventData&) { ActivateInputField(); }

void InputField::Update() {
  if (!focused_) return;
  const InputState& in = InputState::Of(gameObject().world());
  std::string edited = text_;
  // Typed text is added and cut before the keys are handled. With limit 3, "abc" plus a typed "d"
  // stays "abc", and a Backspace in the same frame then leaves "ab".
  if (!in.typedText().empty()) edited = Limited(edited + in.typedText());
  bool end = false;
  for (Key k : in.keysPressed()) {
    // Letter keys arrive with their typed text, which is already in `edited`.
    if (k == Key::Backspace) Utf8::PopBack(edited);
    else if (k == Key::Enter || k == Key::Escape) end = true;
  }
  // The caret blinks twice a second, in real time.
  caretShown_ = std::fmod(Time::unscaledTime(), 1.0) < 0.5;
  if (edited != text_) {
    text_ = std::move(edited);
    Show();
    onValueChanged.Invoke(text_);
  } else {
    Show();
  }
  // Ending waits until the frame's edit is stored and announced, so onEndEdit receives the final
  // text.
  if (end) DeactivateInputField();
}

}  // namespace rs
