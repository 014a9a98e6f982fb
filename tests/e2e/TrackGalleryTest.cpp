// The track gallery run headless: a runner that only taps to start meets every
// kind of track object, and the summary shows what each one did.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

// The summary after a tap on the start area and `seconds` of running straight on.
nlohmann::json RunFor(double seconds) {
  rs::test::ScratchDir dir;
  const std::string script = dir.In("run.txt");
  std::ofstream(script) << "touch 540 300\nwait 0.2\nrelease\nwait " << seconds << "\n";
  const rs::test::ProgramRun r = rs::test::RunProgram(std::string(RUNSHOT_SIM_EXE) + " --data-dir " + dir.Path() +
                                                      " --scene TrackGallery --script " + script + " 2>/dev/null");
  EXPECT_EQ(r.status, 0) << r.out;
  return r.status == 0 ? nlohmann::json::parse(r.out) : nlohmann::json();
}

int Stickmen(const nlohmann::json& s) { return s["gun"]["stickmen"].get<int>(); }

TEST(TrackGallery, EachKindOnTheTrackGivesItsResult) {
  const auto start = RunFor(2);  // two stickmen collected, the start stickman joined
  ASSERT_FALSE(start.is_null());
  EXPECT_EQ(start["levelAsset"], "Levels/TrackGallery");
  EXPECT_EQ(Stickmen(start), 3);

  const auto gates = RunFor(3);  // the +20 gate (the -3 twin beside it stays untouched)
  EXPECT_EQ(Stickmen(gates), 3 + 20);
  EXPECT_EQ(gates["gun"]["index"], 7) << "up to the tier that opens the ramp";

  const auto coins = RunFor(4.5);  // a line of three coins; the barrel's blast broke the block beside it
  EXPECT_EQ(coins["levelMoney"], 3);
  EXPECT_EQ(coins["targetsBroken"], 2);

  const auto saw = RunFor(6);
  EXPECT_EQ(Stickmen(saw), 23 - 3);

  const auto giant = RunFor(10);  // the giant ran ahead, shedding stickmen on the way
  EXPECT_GT(Stickmen(giant), Stickmen(saw));

  // The ramp: 16 units forward in 1.1 s, where running takes 2 s.
  const double beforeRamp = RunFor(11.5)["playerPosition"][2].get<double>();
  const double afterRamp = RunFor(13)["playerPosition"][2].get<double>();
  EXPECT_GT(afterRamp - beforeRamp, 1.5 * 8 + 4);

  const auto safe = RunFor(17);  // the giant and the skin case are broken, then the safe
  EXPECT_EQ(safe["targetsBroken"], 5);
  EXPECT_EQ(safe["gun"]["index"], 8) << "the skin's gun, with the stickmen it brought";
  EXPECT_EQ(safe["balance"], 3 * 7);
  EXPECT_EQ(safe["levelMoney"], 3 + 3 * 10);

  const auto end = RunFor(31);  // the pay pad took 1
  EXPECT_EQ(end["balance"], 3 * 7 - 1);
  EXPECT_EQ(end["state"], "Playing");
  EXPECT_GT(Stickmen(end), 0);
}

}  // namespace
