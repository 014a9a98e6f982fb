/*
 * Keeps the dialog's controls, the stored settings and the engine's quality in step. Start reads
 * the current state and InitPanel shows it; from then on each toggle flips its flag, redraws its
 * button, stores the value, reports it and gives feedback. Quality changes go through
 * HandleQualityChange both at start-up and when the player moves the slider, and _isInitialized
 * tells the two apart. ApplyStoredQuality has to run before Start, because Start takes the quality
 * level from the engine and not from the store.
 */
#include "presentation/SettingsPanel.h"

#include "core/SceneController.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/Transform.h"
#include "platform/services/AnalyticsParams.h"
#include "platform/services/Services.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tween.h"
#include "presentation/AudioManager.h"
#include "presentation/DataManager.h"
#include "presentation/GroupFade.h"
#include "presentation/Haptics.h"
#include "services/VantikWrapper.h"

namespace rs {

namespace {

constexpr float kFadeTime = 0.3f;
constexpr float kOpenScaleTime = 0.3f;
constexpr float kCloseScaleTime = 0.2f;
constexpr float kClosedPanelScale = 0.9f;
constexpr float kLabelTime = 0.2f;
constexpr float kChosenLabelScale = 1.85f;
constexpr float kPopVolume = 0.4f;
constexpr float kTogglePopPitch = 0.5f;
constexpr float kQualityPopPitch = 1.0f;
constexpr const char* kQualityLevelKey = "QualityLevel";  // the engine level 1..3

// One step of the quality slider.
struct QualityStep {
  // Equal to label + 1 in each step StepOf returns; InitPanel relies on the same offset when it
  // sets the slider to _qualityLevel - 1.
  int engineLevel;
  const char* analyticsName;
  int label;  // index in _qualityLevelTexts
};

// Exactly 0 is Low, exactly 1 is Mid, anything else High.
QualityStep StepOf(float sliderValue) {
  // The exact comparison relies on a slider with whole values; 0.5 would already count as High.
  if (sliderValue == 0.0f) return {1, "Low", 0};
  if (sliderValue == 1.0f) return {2, "Mid", 1};
  return {3, "High", 2};
}

// The button's background: its target graphic when that is an image, else its own image.
Image* BackgroundOf(Button& button) {
  // A target graphic that is missing or not an image falls through to the button's own image,
  // which may be missing too, so callers check for null.
  if (auto* image = dynamic_cast<Image*>(button.targetGraphic.Get())) return image;
  return button.GetComponent<Image>();
}

}  // namespace

void SettingsPanel::DeclareFields(FieldList<SettingsPanel>& f) {
  f.Add("_hapticsButton", &SettingsPanel::_hapticsButton)
      .Add("_hapticsIcon", &SettingsPanel::_hapticsIcon)
      .Add("_hapticsOnSprite", &SettingsPanel::_hapticsOnSprite)
      .Add("_hapticsOffSprite", &SettingsPanel::_hapticsOffSprite)
      .Add("_soundButton", &SettingsPanel::_soundButton)
      .Add("_soundIcon", &SettingsPanel::_soundIcon)
      .Add("_soundOnSprite", &SettingsPanel::_soundOnSprite)
      .Add("_soundOffSprite", &SettingsPanel::_soundOffSprite)
      .Add("_qualitySlider", &SettingsPanel::_qualitySlider)
      .Add("_qualityLevelTexts", &SettingsPanel::_qualityLevelTexts)
      .Add("_activeSprite", &SettingsPanel::_activeSprite)
      .Add("_inactiveSprite", &SettingsPanel::_inactiveSprite)
      .Add("_panel", &SettingsPanel::_panel)
      .Add("_isHapticsOn", &SettingsPanel::_isHapticsOn)
      .Add("_isSoundOn", &SettingsPanel::_isSoundOn)
      .Add("_qualityLevel", &SettingsPanel::_qualityLevel)
      .Add("_isInitialized", &SettingsPanel::_isInitialized)
      .Add("_canvasGroup", &SettingsPanel::_canvasGroup)
      .Method("InitPanel", &SettingsPanel::InitPanel)
      .Method("ToggleHaptics", &SettingsPanel::ToggleHaptics)
      .Method("ToggleSound", &SettingsPanel::ToggleSound)
      .Method("OpenPanel", &SettingsPanel::OpenPanel)
      .Method("ClosePanel", &SettingsPanel::ClosePanel)
      .Method("HandleQualityChange", &SettingsPanel::HandleQualityChange);
}

RS_REGISTER_COMPONENT(SettingsPanel);

bool SettingsPanel::ApplyStoredQuality() {
  // HandleQualityChange writes this key, and InitPanel leads to it at start-up as well. Once a
  // panel with a slider has started, a level is therefore stored even if the player never moved
  // the slider.
  if (!Prefs::HasKey(kQualityLevelKey)) return false;
  QualitySettings::SetQualityLevel(Prefs::GetInt(kQualityLevelKey, QualitySettings::kHighest));
  return true;
}

void SettingsPanel::Start() {
  _isHapticsOn = DataManager::GetVibration();
  _isSoundOn = DataManager::GetAudio();
  _qualityLevel = QualitySettings::GetQualityLevel();
  _canvasGroup = GetComponent<CanvasGroup>();
  // Comes last because InitPanel reads both flags and the quality level set above.
  InitPanel();
}

void SettingsPanel::InitPanel() {
  // Only the off state is drawn here; a switch that is on keeps the look it has in the scene.
  if (!_isHapticsOn) ShowSwitch(_hapticsButton.Get(), _hapticsIcon.Get(), false, _hapticsOnSprite, _hapticsOffSprite);
  if (!_isSoundOn) ShowSwitch(_soundButton.Get(), _soundIcon.Get(), false, _soundOnSprite, _soundOffSprite);
  if (Slider* slider = _qualitySlider.Get()) {
    // A change of value runs HandleQualityChange through the slider's bound call. When the
    // slider already shows this step nothing changes and nothing would run, so the step is
    // applied here: start-up always sends the quality once and enlarges its label.
    const float before = slider->value();
    // Engine levels 1..3 become slider values 0..2, so level 3 sets the slider to 2.
    slider->SetValue(float(_qualityLevel - 1));
    if (slider->value() == before) HandleQualityChange();
  }
  // Set only after the slider: the HandleQualityChange run above must still see false, or opening
  // the scene would play a pop and a pulse.
  _isInitialized = true;
}

void SettingsPanel::ToggleHaptics() {
  _isHapticsOn = !_isHapticsOn;
  ShowSwitch(_hapticsButton.Get(), _hapticsIcon.Get(), _isHapticsOn, _hapticsOnSprite, _hapticsOffSprite);
  DataManager::SetVibration(_isHapticsOn);
  VantikWrapper::Event(_isHapticsOn ? "haptics_turned_on" : "haptics_turned_off");
  PunchButton(_hapticsButton.Get());
  PlayPop(kTogglePopPitch);
  Haptics::Medium();  // after the store: turning vibration on gives one pulse, off none
}

void SettingsPanel::ToggleSound() {
  _isSoundOn = !_isSoundOn;
  ShowSwitch(_soundButton.Get(), _soundIcon.Get(), _isSoundOn, _soundOnSprite, _soundOffSprite);
  // Start reads the sound state back through DataManager only; this second key is written beside
  // it and has to change with it.
  Prefs::SetInt("AudioState", _isSoundOn ? 1 : 0);
  DataManager::SetAudio(_isSoundOn);
  VantikWrapper::Event(_isSoundOn ? "sound_turned_on" : "sound_turned_off");
  PunchButton(_soundButton.Get());
  PlayPop(kTogglePopPitch);  // heard only when sound has just been turned on
  Haptics::Medium();
}

void SettingsPanel::OpenPanel() {
  FadeGroup(true);
  if (RectTransform* panel = _panel.Get()) {
    // A closing tween may still be running and would pull the scale the other way. The jump to 0.9
    // that follows makes each opening grow by the same amount, even when it interrupts a close.
    Tweens::Kill(panel->transform());
    panel->transform().SetLocalScale(Vector3::one() * kClosedPanelScale);
    Tweens::Scale(panel->transform(), 1.0f, kOpenScaleTime);
  }
  VantikWrapper::Event("settings_panel_opened");
}

void SettingsPanel::ClosePanel() {
  FadeGroup(false);
  if (RectTransform* panel = _panel.Get()) {
    Tweens::Kill(panel->transform());
    // Shrinks from the scale the panel has now, without a jump: closed halfway through opening, at
    // 0.95, it goes from 0.95 to 0.9.
    Tweens::Scale(panel->transform(), kClosedPanelScale, kCloseScaleTime);
  }
  VantikWrapper::Event("settings_panel_closed");
}

void SettingsPanel::FadeGroup(bool open) {
  CanvasGroup* group = _canvasGroup.Get();
  // Without a group only the fade is skipped; opening and closing still scale the panel and send
  // their event.
  if (!group) return;
  // Input switches at once while the opacity takes kFadeTime, so a closing dialog stops taking
  // touches before it has faded out.
  GroupFade::SetInput(group, open);
  GroupFade::To(*group, open ? 1.0f : 0.0f, kFadeTime);
}

void SettingsPanel::HandleQualityChange() {
  Slider* slider = _qualitySlider.Get();
  if (!slider) return;
  // Shrinks all three labels, the chosen one included, so the previous choice need not be
  // remembered.
  for (const Ref<Text>& label : _qualityLevelTexts)
    if (Text* t = label.Get()) Tweens::Scale(t->transform(), 1.0f, kLabelTime);

  const QualityStep step = StepOf(slider->value());
  QualitySettings::SetQualityLevel(step.engineLevel);
  if (Text* chosen = _qualityLevelTexts[size_t(step.label)].Get()) {
    // Finishes the shrink just started on this label, so it does not compete with the growth. From
    // Low to High, Low shrinks from 1.85 to 1 while High is completed at 1 and then grows to 1.85.
    Tweens::Complete(chosen->transform());
    Tweens::Scale(chosen->transform(), kChosenLabelScale, kLabelTime);
  }
  Prefs::SetInt(kQualityLevelKey, step.engineLevel);
  VantikWrapper::Event("quality_level_changed", AnalyticsParams().Set("quality_level", step.analyticsName));
  // The quality, the store and the analytics event above also run at start-up; only the feedback
  // waits for a change made afterwards.
  if (_isInitialized) {
    PlayPop(kQualityPopPitch);
    Haptics::Medium();
  }
}

// Button and icon are handled separately, so a missing one does not keep the other from being
// updated.
void SettingsPanel::ShowSwitch(Button* button, Image* icon, bool on, const std::string& onIcon,
                               const std::string& offIcon) {
  if (button)
    if (Image* background = BackgroundOf(*button)) background->sprite = on ? _activeSprite : _inactiveSprite;
  if (icon) icon->sprite = on ? onIcon : offIcon;
}

void SettingsPanel::PunchButton(Button* button) {
  if (!button) return;
  // Completing a running punch brings the scale back to rest first. A punch begun in mid-swing
  // would take that size as its base, and quick taps would leave the button at the wrong size.
  Tweens::Complete(button->transform());
  Tweens::PunchScale(button->transform(), Vector3::one() * 0.15f, 0.15f, 10, 1.0f);
}

void SettingsPanel::PlayPop(float pitch) {
  // Without an AudioManager the pop is skipped and the rest of the action goes on.
  if (AudioManager* audio = AudioManager::Instance()) audio->Play("Pop_2", 0.0f, kPopVolume, pitch);
}

}  // namespace rs
