// The haptics stand-in: each pulse is recorded and logged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/null/NullHapticsDevice.h"
#include "platform/core/Log.h"
#include "platform/input/HapticsDevice.h"

using namespace rs;

TEST(AudioHaptics, StandInRecordsAndLogsEachPulse) {
  std::vector<std::string> lines;
  const int token = Log::AddSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Info) lines.emplace_back(line);
  });
  NullHapticsDevice& stand = HapticsDevice::InstallNull();
  HapticsDevice& device = HapticsDevice::Current();
  EXPECT_EQ(&device, &stand);
  EXPECT_EQ(stand.impacts(), 0);

  device.Impact(0.5f);
  device.Impact(1);
  device.Vibrate(0.3f, 0.8f);
  // Without a second argument the intensity is 1, as the log line shows.
  device.Vibrate(2);
  device.Stop();
  // The sink writes into a local vector, so it must be gone before the test ends.
  Log::RemoveSink(token);

  EXPECT_EQ(stand.impacts(), 2);
  EXPECT_EQ(stand.lastStrength(), 1.0f);
  EXPECT_EQ(stand.vibrations(), 2);
  EXPECT_EQ(stand.lastVibrationSeconds(), 2.0f);
  EXPECT_EQ(stand.lastVibrationIntensity(), 1.0f);
  EXPECT_EQ(stand.stops(), 1);
  EXPECT_EQ(lines, (std::vector<std::string>{"Haptics: impact 0.50", "Haptics: impact 1.00",
                                             "Haptics: vibrate 0.30 s at 0.80", "Haptics: vibrate 2.00 s at 1.00",
                                             "Haptics: stop"}));

  HapticsDevice::Install(nullptr);  // back to a fresh stand-in
  EXPECT_NE(dynamic_cast<NullHapticsDevice*>(&HapticsDevice::Current()), nullptr);
}
