// The two feedback settings and the vibration pulses that obey them.
#include <gtest/gtest.h>

#include "platform/backends/null/NullHapticsDevice.h"
#include "platform/input/HapticsDevice.h"
#include "platform/store/Prefs.h"
#include "presentation/DataManager.h"
#include "presentation/Haptics.h"
#include "support/TestWorld.h"

using namespace rs;

// Checks that the two feedback settings come from the store on every read, and that haptic calls
// obey the vibration one. Settings are written through DataManager and read through Prefs, and the
// other way round. For the pulses a null device stands in and counts what reaches it.
TEST(DataManagerTest, SettingsReadTheStoreEachTime) {
  test::TestWorld tw;
  EXPECT_TRUE(DataManager::GetAudio());  // missing keys mean on
  EXPECT_TRUE(DataManager::GetVibration());
  DataManager::SetAudio(false);
  DataManager::SetVibration(false);
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(Prefs::GetInt("Audio", -1), 0);
  EXPECT_EQ(Prefs::GetInt("Vibration", -1), 0);
  EXPECT_FALSE(DataManager::GetAudio());
  // Written behind its back (the settings panel, an old save): read again, not cached.
  Prefs::SetInt("Audio", 1);
  EXPECT_TRUE(DataManager::GetAudio());
  Prefs::SetInt("Vibration", 2);  // only 1 means on
  EXPECT_FALSE(DataManager::GetVibration());
  DataManager::SetVibration(true);
  EXPECT_EQ(Prefs::GetInt("Vibration", -1), 1);
}

TEST(HapticsTest, EveryPulseIsOneMediumImpactAndNothingWithVibrationOff) {
  test::TestWorld tw;
  const struct {
    const char* name;
    void (*pulse)();
  } pulses[] = {{"Light", &Haptics::Light},     {"Medium", &Haptics::Medium}, {"Heavy", &Haptics::Heavy},
                {"Soft", &Haptics::Soft},       {"Success", &Haptics::Success}};
  for (const auto& p : pulses) {
    SCOPED_TRACE(p.name);
    // A new device for each pulse starts its counters at zero, so the count of 1 below belongs to
    // this pulse alone.
    NullHapticsDevice& device = HapticsDevice::InstallNull();
    DataManager::SetVibration(false);
    p.pulse();
    EXPECT_EQ(device.impacts(), 0);
    DataManager::SetVibration(true);
    p.pulse();
    EXPECT_EQ(device.impacts(), 1);
    EXPECT_EQ(device.lastStrength(), Haptics::kMediumImpact);
    EXPECT_EQ(device.vibrations(), 0);
  }

  NullHapticsDevice& device = HapticsDevice::InstallNull();
  DataManager::SetVibration(false);
  Haptics::Continuous(0.7f, 0.3f, 1.5f);
  EXPECT_EQ(device.vibrations(), 0);
  DataManager::SetVibration(true);
  Haptics::Continuous(0.7f, 0.3f, 1.5f);
  EXPECT_EQ(device.vibrations(), 1);
  // The third argument arrives as the length and the first as the intensity; the second is not
  // checked here.
  EXPECT_EQ(device.lastVibrationSeconds(), 1.5f);
  EXPECT_EQ(device.lastVibrationIntensity(), 0.7f);
  EXPECT_EQ(device.impacts(), 0);
  // Takes the null device out again, so it does not stay installed after the test.
  HapticsDevice::Install(nullptr);
}
