#pragma once
// The in-game settings dialog: a vibration switch, a sound switch and a
// three-step display quality slider (Low, Mid, High). It sits on the dialog's
// full-screen object, whose CanvasGroup shows and hides it; the dialog's buttons,
// the slider and the game panel's settings button call its operations through
// the calls bound in the scene file (nothing calls them from code).
//
// Stored keys (32-bit integers): "Vibration" and "Audio" through DataManager,
// "AudioState" (1 sound on, 0 off, written with "Audio") and "QualityLevel" (the
// engine quality level 1, 2 or 3).
#include <array>
#include <string>

#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace rs {

class SettingsPanel : public Component {
 public:
  static void DeclareFields(FieldList<SettingsPanel>& f);

  /// Shows the stored switches and the engine's quality on the controls; runs at start-up.
  void InitPanel();
  /// Flips vibration: picture, store, analytics, a punch, a pop and a pulse.
  void ToggleHaptics();
  /// Flips sound: picture, store ("Audio" and "AudioState"), analytics, a punch, a pop and a pulse.
  void ToggleSound();
  /// Fades the dialog in and grows the panel from 0.9 to 1.
  void OpenPanel();
  /// Fades the dialog out and shrinks the panel to 0.9.
  void ClosePanel();
  /// Applies the slider's step: engine quality, the enlarged label, the store and analytics.
  void HandleQualityChange();

  /// Start-up: reads the settings, takes the group, then InitPanel.
  void Start() override;

  /// At app start, before the first scene: sets the engine quality to the player's
  /// stored choice ("QualityLevel"). False, and nothing changed, when none is stored
  /// (the first start keeps the engine's own start level).
  static bool ApplyStoredQuality();

  Ref<Button> _hapticsButton;      ///< the vibration button (its image is the background)
  Ref<Image> _hapticsIcon;         ///< the vibration icon
  std::string _hapticsOnSprite;    ///< icon while vibration is on
  std::string _hapticsOffSprite;   ///< icon while vibration is off
  Ref<Button> _soundButton;        ///< the sound button
  Ref<Image> _soundIcon;           ///< the sound icon
  std::string _soundOnSprite;
  std::string _soundOffSprite;
  Ref<Slider> _qualitySlider;      ///< whole values 0, 1, 2
  std::array<Ref<Text>, 3> _qualityLevelTexts;  ///< labels under the slider: Low, Mid, High
  std::string _activeSprite;       ///< button background while on
  std::string _inactiveSprite;     ///< button background while off
  Ref<RectTransform> _panel;       ///< the dialog's rectangle, scaled when opening and closing
  bool _isHapticsOn = true;
  bool _isSoundOn = true;
  int _qualityLevel = 3;           ///< the engine quality level read at start-up
  bool _isInitialized = false;     ///< false while start-up sets the slider: no pop, no pulse
  Ref<CanvasGroup> _canvasGroup;   ///< the dialog's group, taken at start-up

 private:
  /// Background and icon of a switch button for its state.
  void ShowSwitch(Button* button, Image* icon, bool on, const std::string& onIcon, const std::string& offIcon);
  /// Finishes the button's running tween and punches its scale.
  /// Opens (or closes) the dialog's group: touches on or off, opacity faded to 1 (or 0).
  void FadeGroup(bool open);
  static void PunchButton(Button* button);
  static void PlayPop(float pitch);
};

}  // namespace rs
