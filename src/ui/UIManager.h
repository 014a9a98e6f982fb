#pragma once
// The game's screens: game, success and fail panels and the level transition
// cover. Only the entry points the game flow calls are here so far; the panels
// themselves fill them in.
#include "platform/assets/Fields.h"
#include "platform/scene/MonoSingleton.h"
#include "platform/ui/RectTransform.h"

namespace rs {

class UIManager : public MonoSingleton<UIManager> {
 public:
  static void DeclareFields(FieldList<UIManager>& f);

  /// Boot step: sets up the panels. (Filled in by the panels.)
  virtual void Init() {}
  /// Shows the game panel after `delay` seconds; level start. (Filled in by the panels.)
  virtual void OpenGamePanel(float delay) {}
  /// Opens the success panel after `delay` seconds. (Filled in by the panels.)
  virtual void OpenSuccessPanel(float delay) {}
  /// Opens the fail panel after `delay` seconds. (Filled in by the panels.)
  virtual void OpenFailPanel(float delay) {}
  /// Covers the screen before a scene load. (Filled in by the panels.)
  virtual void FadeInLevelTransitionPanel() {}

  /// The full-screen rectangle that screen effects are made under.
  Ref<RectTransform> UISpacePanel;
};

}  // namespace rs
