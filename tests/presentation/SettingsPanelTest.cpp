// The settings dialog of the game, driven by taps on the shipped dialog (the
// SettingsPreview scene): the switches, the quality slider, opening and closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/backends/local/LocalAnalytics.h"
#include "platform/backends/null/NullAudioDevice.h"
#include "platform/backends/null/NullHapticsDevice.h"
#include "platform/input/HapticsDevice.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "presentation/SettingsPanel.h"
#include "support/TestWorld.h"

using namespace rs;

namespace {

// Screen points of the dialog's controls on the 1080 × 1920 test screen (canvas units).
constexpr Vector2 kGear{976, 1792};
constexpr Vector2 kVibration{370, 1090};
constexpr Vector2 kSound{710, 1090};
constexpr Vector2 kClose{952, 1392};
// Maps a slider step to its screen point, with the middle step at the centre: 0, 1 and 2 give x =
// 260, 540 and 820.
Vector2 SliderAt(float value) { return {540.0f + (value - 1.0f) * 280.0f, 745}; }

// Gives each test its own world and null haptics and audio devices that record what the dialog
// triggers. Values the panel reads at start go into the store before Load(), and Open() needs
// Load() first.
struct SettingsPanelTest : ::testing::Test {
  void Load() {
    // Stored before the scene loads; it is the 7 that appears in each expected event.
    tw.store().SetInt("LevelNoText", 7);
    ASSERT_TRUE(tw.LoadScene("SettingsPreview"));
    tw.Frames(1);  // the panel starts
    panel = tw.world().FindObjectOfType<SettingsPanel>();
    ASSERT_NE(panel, nullptr);
  }
  // Press and release fall in separate frames, so the UI sees both halves of the tap.
  void Tap(Vector2 p) {
    tw.Touch(p.x, p.y);
    tw.Frames(1);
    tw.Release();
    tw.Frames(1);
  }
  void Open() {
    Tap(kGear);
    // Long enough for the opening fade to finish, so that taps and checks meet a settled dialog.
    tw.Seconds(0.35f);
  }
  // Names of the custom events sent so far, "name level" with "key=value" parameters.
  std::vector<std::string> Events() {
    // Only text parameters are written out; values of other types are skipped. A quality change
    // reads "quality_level_changed 7 quality_level=Mid".
    std::vector<std::string> out;
    for (const auto& r : tw.services().analytics.LastRecords(100)) {
      std::string s = r.name + " " + std::to_string(r.level);
      for (const auto& [key, value] : r.params.Entries())
        if (auto* text = std::get_if<std::string>(&value)) s += " " + key + "=" + *text;
      out.push_back(s);
    }
    return out;
  }
  // "Pop_2 0.4 0.5": the sounds played so far.
  std::vector<std::string> Sounds() {
    std::vector<std::string> out;
    for (const auto& p : audio.recentPlays()) {
      char buf[64];
      // Two significant digits without trailing zeros, so a pitch of 1.0 is written as 1 and 0.5
      // as 0.5.
      std::snprintf(buf, sizeof buf, " %.2g %.2g", p.params.volume, p.params.pitch);
      out.push_back(p.clip + buf);
    }
    return out;
  }
  Image* Background(const Ref<Button>& b) { return b->GetComponent<Image>(); }
  // Labels run from 0 for Low to 2 for High, one less than the engine's quality level.
  float ScaleOf(int label) { return panel->_qualityLevelTexts[size_t(label)]->transform().localScale().x; }

  test::TestWorld tw;
  NullHapticsDevice& haptics = HapticsDevice::InstallNull();
  NullAudioDevice& audio = Audio::InstallNull();
  SettingsPanel* panel = nullptr;
};

TEST_F(SettingsPanelTest, VibrationStoredOffShowsOffAndATapTurnsItOnWithOnePulse) {
  // Must come before Load(), because the panel draws its switches from the store when it starts.
  tw.store().SetInt("Vibration", 0);
  Load();
  EXPECT_EQ(Background(panel->_hapticsButton)->sprite, "ButtonGrey");
  EXPECT_EQ(panel->_hapticsIcon->sprite, "VibrationOff");
  EXPECT_EQ(Background(panel->_soundButton)->sprite, "ButtonGreen");  // sound stays as drawn
  EXPECT_EQ(panel->_soundIcon->sprite, "Sound");

  Open();
  // Starting the panel sends a quality event and opening it sends another; both are dropped so
  // that only the tap's event is left.
  tw.services().analytics.ClearRecords();
  Tap(kVibration);
  EXPECT_EQ(tw.store().GetInt("Vibration", -1), 1);
  EXPECT_EQ(Events(), std::vector<std::string>{"haptics_turned_on 7"});
  // The pulse shows that the setting is already on when the haptic call is made.
  EXPECT_EQ(haptics.impacts(), 1);
  EXPECT_EQ(Background(panel->_hapticsButton)->sprite, "ButtonGreen");
  EXPECT_EQ(panel->_hapticsIcon->sprite, "Vibration");
  // The button punches and settles back at its size.
  EXPECT_NE(panel->_hapticsButton->transform().localScale().x, 1.0f);
  tw.Seconds(0.2f);
  EXPECT_EQ(panel->_hapticsButton->transform().localScale().x, 1.0f);

  Tap(kVibration);  // off again: stored, sent, no pulse
  EXPECT_EQ(tw.store().GetInt("Vibration", -1), 0);
  EXPECT_EQ(Events().back(), "haptics_turned_off 7");
  EXPECT_EQ(haptics.impacts(), 1);
  EXPECT_EQ(panel->_hapticsIcon->sprite, "VibrationOff");
}

TEST_F(SettingsPanelTest, SoundSwitchWritesBothKeysSendsItsEventsAndPopsWhenTurnedOn) {
  Load();
  Open();
  tw.services().analytics.ClearRecords();
  Tap(kSound);
  tw.Frames(1);
  EXPECT_EQ(tw.store().GetInt("Audio", -1), 0);
  EXPECT_EQ(tw.store().GetInt("AudioState", -1), 0);
  EXPECT_EQ(panel->_soundIcon->sprite, "SoundOff");
  EXPECT_TRUE(Sounds().empty());  // sound is off by then
  // Vibration has no stored value here and so counts as on: the sound switch pulses in both
  // directions, though it pops only when turned on.
  EXPECT_EQ(haptics.impacts(), 1);

  Tap(kSound);
  tw.Frames(1);
  EXPECT_EQ(tw.store().GetInt("Audio", -1), 1);
  EXPECT_EQ(tw.store().GetInt("AudioState", -1), 1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"sound_turned_off 7", "sound_turned_on 7"}));
  EXPECT_EQ(Sounds(), std::vector<std::string>{"Pop_2 0.4 0.5"});
  EXPECT_EQ(haptics.impacts(), 2);
}

TEST_F(SettingsPanelTest, TheMiddleStepSetsMediumQualityAndEnlargesItsLabel) {
  Load();
  Open();
  tw.services().analytics.ClearRecords();
  // The world starts at High, so the slider stands at 2 and this tap is a real change. Step 1 is
  // engine level 1 + 1 = 2.
  Tap(SliderAt(1));
  tw.Seconds(0.25f);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
  EXPECT_FLOAT_EQ(ScaleOf(1), 1.85f);
  EXPECT_FLOAT_EQ(ScaleOf(0), 1.0f);
  // High was the enlarged label at the start and has to shrink back when Mid takes over.
  EXPECT_FLOAT_EQ(ScaleOf(2), 1.0f);
  EXPECT_EQ(tw.store().GetInt("QualityLevel", -1), 2);
  EXPECT_EQ(Events(), std::vector<std::string>{"quality_level_changed 7 quality_level=Mid"});
  EXPECT_EQ(Sounds(), std::vector<std::string>{"Pop_2 0.4 1"});
  EXPECT_EQ(haptics.impacts(), 1);
}

TEST(SettingsPanelStartUp, AppliesTheEnginesStepOnceWithoutSoundOrPulse) {
  struct Case {
    int engineLevel;
    const char* sent;
    int label;
  };
  // Low is what the slider already holds in the file: no value change, the step still applies.
  for (const Case& c : {Case{1, "Low", 0}, Case{2, "Mid", 1}, Case{3, "High", 2}}) {
    SCOPED_TRACE(c.sent);
    // A new world for each case, so no stored level or event carries over from the one before.
    test::TestWorld fresh;  // starts at the engine's default quality, High
    NullHapticsDevice& pulses = HapticsDevice::InstallNull();
    NullAudioDevice& sounds = Audio::InstallNull();
    // Set after the world is made, which resets it to High, and before the scene loads, since the
    // panel takes its step from it.
    QualitySettings::SetQualityLevel(c.engineLevel);
    ASSERT_TRUE(fresh.LoadScene("SettingsPreview"));
    fresh.Seconds(0.3f);
    auto* p = fresh.world().FindObjectOfType<SettingsPanel>();
    ASSERT_NE(p, nullptr);
    const auto records = fresh.services().analytics.LastRecords(10);
    // Up to ten records are asked for, so a step applied twice would show up as a second one.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "quality_level_changed");
    EXPECT_EQ(std::get<std::string>(*records[0].params.Find("quality_level")), c.sent);
    EXPECT_EQ(fresh.store().GetInt("QualityLevel", -1), c.engineLevel);
    EXPECT_FLOAT_EQ(p->_qualityLevelTexts[size_t(c.label)]->transform().localScale().x, 1.85f);
    // Engine levels 1 to 3 sit on slider steps 0 to 2, so High gives 3 - 1 = 2.
    EXPECT_FLOAT_EQ(p->_qualitySlider->value(), float(c.engineLevel - 1));
    EXPECT_TRUE(sounds.recentPlays().empty());
    EXPECT_EQ(pulses.impacts(), 0);
  }
}

TEST_F(SettingsPanelTest, OpeningAndClosingFadeTheDialogAndSwitchItsInput) {
  Load();
  CanvasGroup* group = panel->_canvasGroup.Get();
  ASSERT_NE(group, nullptr);
  Transform& box = panel->_panel->transform();
  Tap(kVibration);  // closed: the tap goes through the hidden dialog
  // Still -1, so the key was never written, not merely written with the same value.
  EXPECT_EQ(tw.store().GetInt("Vibration", -1), -1);

  tw.services().analytics.ClearRecords();
  Open();
  EXPECT_TRUE(group->interactable);
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_FLOAT_EQ(box.localScale().x, 1.0f);

  Tap(kClose);
  // Input is switched off within the tap itself, before the fade ends, so a closing dialog takes
  // no more taps.
  EXPECT_FALSE(group->interactable);
  EXPECT_FALSE(group->blocksRaycasts);
  tw.Seconds(0.35f);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);
  // The box shrinks only to 0.9; it is the alpha of 0 that hides it.
  EXPECT_FLOAT_EQ(box.localScale().x, 0.9f);
  EXPECT_EQ(Events(), (std::vector<std::string>{"settings_panel_opened 7", "settings_panel_closed 7"}));
}

}  // namespace
