#pragma once
// Fixture of the level-end tests: the game scene at a level the player has reached,
// the run started, the group filled, the runner brought up to the finish line, and
// the log lines and analytics records to look at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameManager.h"
#include "gun/GunManager.h"
#include "levelend/Finish.h"
#include "platform/backends/local/LocalAnalytics.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "player/LinearCharacterController.h"
#include "player/Player.h"
#include "support/TestWorld.h"

namespace rs::test {

class LevelEndFixture : public ::testing::Test {
 protected:
  LevelEndFixture() {
    token_ = Log::AddSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  ~LevelEndFixture() override { Log::RemoveSink(token_); }

  /// The game scene at level `level` (1..80), as for a player who reached it.
  GameManager* LoadLevel(int level) {
    for (const char* key : {"LevelNo", "LevelNoText", "LevelDisplayNo"}) tw.store().SetInt(key, level);
    EXPECT_TRUE(tw.LoadScene("Game"));
    return GameManager::Instance();
  }
  /// The first touch on the start area: the run begins.
  void StartRun() {
    tw.Touch(540, 700);
    tw.Frames(1);
    tw.Release();
    tw.Frames(1);
  }
  GunManager* Guns() { return GunManager::Instance(); }
  Gun* CurrentGun() { return Guns() ? Guns()->currentGun.Get() : nullptr; }
  LinearCharacterController* Runner() { return LinearCharacterController::Instance(); }

  /// The group filled up to weapon tier `tier` (seated), or emptied with -1.
  void Fill(int tier) {
    if (tier < 0) {
      CurrentGun()->collectedStickmen.clear();
      return;
    }
    Guns()->MoveToTier(tier);
    tw.Seconds(0.5f);
  }
  /// The runner just before the finish line, touching it now. Returns the game time.
  float TouchFinish() {
    Finish* finish = Finish::Instance.Get();
    EXPECT_NE(finish, nullptr);
    if (!finish) return 0;
    Runner()->transform().SetPosition({0, 0, finish->transform().position().z - 0.5f});
    finish->Interract(Player::Instance()->transform());
    return Time::time();
  }
  /// Puts the runner a few units before the finish line and runs until it crosses it.
  void RunIntoFinish() {
    Finish* finish = Finish::Instance.Get();
    ASSERT_NE(finish, nullptr);
    Runner()->transform().SetPosition({0, 0, finish->transform().position().z - 9});
    tw.driver().RunUntil([&] { return finish->crossed; }, 240);
    EXPECT_TRUE(finish->crossed) << "the runner never crossed the finish line";
  }

  std::vector<AnalyticsRecord> Records(const std::string& name) { return tw.services().analytics.RecordsNamed(name); }
  int Logged(std::string_view part) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }

  TestWorld tw;
  std::vector<std::string> lines;

 private:
  int token_ = 0;
};

}  // namespace rs::test
