#pragma once
// The shop's preview: every weapon's two display models (base, then skin, in gun
// order), of which one shows at a time, with its name typed in and, for a skin, the
// upgrade it brings. GunObject marks the display models.
#include <string>
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/scene/MonoSingleton.h"

namespace rs {

class CanvasGroup;
class GameObject;
class Text;

/// Marks a display model of the shop's preview.
class GunObject : public Component {
 public:
  static void DeclareFields(FieldList<GunObject>&) {}
};

class GunSelector : public MonoSingleton<GunSelector> {
 public:
  static void DeclareFields(FieldList<GunSelector>& f);

  static constexpr float kPunch = 0.1f;
  static constexpr float kPunchSeconds = 0.2f;
  static constexpr float kTypingSeconds = 0.4f;
  static constexpr float kBuffFadeSeconds = 0.2f;

  /// Display models, two per weapon: base then skin.
  std::vector<Ref<GameObject>> guns;
  /// Caption of each display model.
  std::vector<std::string> gunNames;
  Ref<Text> gunNameDisplayText;
  Ref<Text> gunBuffText;
  /// The buff caption's group: its alpha shows or hides it.
  Ref<CanvasGroup> buffCanvas;

  /// Shows display model `index` alone, saves the selection and introduces the model.
  void SelectGun(int index);
  /// The index of the model shown; -1 before the first SelectGun.
  int shownIndex() const { return shown_; }

  /// The caption of a skin's upgrade for display model `index` (odd: a skin), empty
  /// for a base model.
  static std::string BuffCaption(int index);
  /// `name` as the typing reveal shows it with `revealed` of its characters typed:
  /// the rest are random digits (rich-text tags are kept whole and not counted).
  static std::string TypingFrame(const std::string& name, int revealed);
  /// Characters of `name` the reveal types (tags not counted).
  static int TypedLength(const std::string& name);

 private:
  int shown_ = -1;
};

}  // namespace rs
