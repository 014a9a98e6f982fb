#pragma once
// A one-line text entry. A tap gives it the keyboard: typed text is added (up to
// characterLimit code points, 0 = no limit), Backspace removes the last
// character, Enter or Escape — or a tap anywhere else — ends the edit. The text
// shows in textComponent (literally: tags typed are not read), the placeholder
// while the text is empty.
#include <string>

#include "platform/core/Signal.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace rs {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
 public:
  static void DeclareFields(FieldList<InputField>& f);

  /// The text entered.
  const std::string& text() const { return text_; }
  /// Replaces the text (cut to the limit); raises onValueChanged when it changes.
  void SetText(std::string value);
  void SetTextWithoutNotify(std::string value);

  int characterLimit = 0;
  Ref<Text> textComponent;     ///< shows the text
  Ref<Graphic> placeholder;    ///< shown while the text is empty
  Signal<const std::string&> onValueChanged;
  Signal<const std::string&> onEndEdit;

  /// True while it takes typed text.
  bool isFocused() const { return focused_; }
  /// Takes the keyboard.
  void ActivateInputField();
  /// Ends the edit (onEndEdit) and gives the keyboard back.
  void DeactivateInputField();
  /// The event system took the keyboard away.
  void OnFocusLost();

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnPointerClick(const PointerEventData& e) override;

 private:
  std::string Limited(std::string value) const;
  void Show();
  std::string text_;
  bool focused_ = false;
  bool caretShown_ = false;
};

}  // namespace rs
