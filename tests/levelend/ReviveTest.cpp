// The revive offer after the last stickman is lost: the countdown, the rewarded
// video's outcomes, what a revive restores, and a video reported twice.
#include <gtest/gtest.h>

#include "LevelEndFixture.h"
#include "economy/CurrencyManager.h"
#include "levelend/RevivePanel.h"
#include "platform/backends/local/LocalAds.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "presentation/CameraManager.h"
#include "presentation/FloatingText.h"

namespace rs::test {
namespace {

class ReviveTest : public LevelEndFixture {
 protected:
  // Level 2 under way with a full uzi; then every stickman is lost.
  GameManager* LoseEverything() {
    GameManager* game = LoadLevel(2);
    // The listener counts into a member of the fixture, so a test that calls this several times
    // must set failures back to 0 itself.
    game->OnLevelFailed.Add([this](int) { ++failures; });
    StartRun();
    Fill(2);
    // Far more than a full gun holds, so the whole group is lost in one call and the revive offer,
    // when switched on, begins before this returns.
    CurrentGun()->LooseStickmen(1000);
    return game;
  }
  RevivePanel& Panel() { return *RevivePanel::Instance(); }
  std::string Number() { return Panel().countdownText->text(); }
  std::string Message() {
    // Gives an empty string when there is no floating text at all or none is showing, so a missing
    // message fails a comparison and does not crash.
    FloatingText* texts = FloatingText::Instance();
    return texts && texts->currentCollectingText ? texts->currentCollectingText->text() : "";
  }
  // The player counts as touchable while its capsule collider is enabled; a revive switches that
  // off for a while.
  bool Touchable() { return Player::Instance()->GetComponent<CapsuleCollider>()->enabled(); }
  int failures = 0;
};

TEST_F(ReviveTest, TheCountdownShowsFiveToOneASecondEachThenEndsTheLevel) {
  GameManager* game = LoseEverything();
  EXPECT_TRUE(Panel().counting());
  EXPECT_FALSE(Runner()->enabled()) << "the run stops";
  // Asked of guns[2] by index, because after the loss CurrentGun() is a lower gun.
  EXPECT_FALSE(Guns()->guns[2]->isArmed) << "the uzi that held the group holds its fire";
  // Time for the panel to fade in. It also moves the readings below away from the second marks:
  // they fall at 0.3, 1.3, 2.3, 3.3 and 4.3 seconds, and the 0 is read at 5.3.
  tw.Seconds(0.3f);
  EXPECT_FLOAT_EQ(Panel().canvasGroup->alpha, 1.0f);
  EXPECT_TRUE(Panel().canvasGroup->blocksRaycasts);
  for (const char* n : {"5", "4", "3", "2", "1"}) {
    EXPECT_EQ(Number(), n);
    Panel().StartCountDown();  // another loss meanwhile starts no second count
    tw.Seconds(1.0f);
  }
  EXPECT_EQ(Number(), "0");
  EXPECT_EQ(game->gameState, GameState::Fail);
  // Waits on after the end, so that a second failure or a count started by the repeated
  // StartCountDown calls would show.
  tw.Seconds(2.0f);
  EXPECT_EQ(failures, 1) << "the level ends once";
  EXPECT_FALSE(Panel().counting());
  EXPECT_FLOAT_EQ(Panel().canvasGroup->alpha, 0.0f);
  EXPECT_FALSE(Panel().canvasGroup->interactable);
}

TEST_F(ReviveTest, SwitchedOffTheLossEndsTheLevelAtOnce) {
  // Set before the loss, which is the moment the offer would begin.
  tw.services().analytics.SetRemoteValue("level_end_revive", "false");
  GameManager* game = LoseEverything();
  EXPECT_EQ(game->gameState, GameState::Fail);
  EXPECT_FALSE(Panel().counting());
}

TEST_F(ReviveTest, TheVideoRevivesOnlyWhenWatchedToItsReward) {
  // None means that no video is available, so after the tap no further event is expected. Skip and
  // Fail differ in how the video ends but must lead to the same event.
  enum class Ads { Finish, Skip, Fail, None };
  const struct {
    Ads ads;
    bool revived;
    const char* lastEvent;
  } cases[] = {
      {Ads::Finish, true, "rewarded_video_button_revive_finished_watching"},
      {Ads::Skip, false, "rewarded_video_button_revive_failed_watching"},
      {Ads::Fail, false, "rewarded_video_button_revive_failed_watching"},
      {Ads::None, false, "rewarded_video_button_revive_tapped"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ads));
    // All cases share one fixture object, so the count of the case before must not carry over.
    failures = 0;
    LocalAds& ads = tw.services().ads;
    ads.SetShowDuration(1.0);
    ads.SetRewardedVideoAvailable(c.ads != Ads::None);
    ads.SetOutcome(c.ads == Ads::Skip ? AdOutcome::Skip : c.ads == Ads::Fail ? AdOutcome::Fail : AdOutcome::Finish);
    GameManager* game = LoseEverything();
    tw.Seconds(0.5f);
    // Cleared just before the tap, so the counts and the last record below belong to this case and
    // not to the loss or an earlier video.
    tw.services().analytics.ClearRecords();
    Panel().OpenRewardedVideoRevive();
    EXPECT_EQ(Records("rewarded_video_button_revive_tapped").size(), 1u);
    if (c.ads == Ads::None) {
      EXPECT_EQ(Message(), "Ad Not Loaded.");
      EXPECT_FALSE(Panel().rewardedButton->interactable) << "no video: the button greys for good";
    }
    // The limit lets a missing event fail at the checks below without hanging the test. With no
    // video the tap is already recorded, so this ends at once.
    tw.driver().RunUntil([&] { return !Records(c.lastEvent).empty(); }, 120);
    const auto records = tw.services().analytics.LastRecords(1);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().name, c.lastEvent);
    if (c.ads == Ads::Skip || c.ads == Ads::Fail) {
      EXPECT_EQ(Message(), "Ad Not Loaded.");
    }
    if (c.revived) {
      EXPECT_FALSE(Panel().counting());
      EXPECT_EQ(game->gameState, GameState::Playing);
      EXPECT_TRUE(Runner()->enabled());
      EXPECT_EQ(CurrentGun()->count(), Guns()->maxCollectableStickmanCount) << "a full gun";
      EXPECT_TRUE(CurrentGun()->isArmed);
      EXPECT_FALSE(Touchable()) << "two seconds untouched";
      // Slightly more than the two seconds of protection, so the collider must be back on.
      tw.Seconds(2.1f);
      EXPECT_TRUE(Touchable());
    } else {
      EXPECT_TRUE(Panel().counting()) << "the countdown decides";
      // Enough even without a video: 0.5 seconds passed before the tap, and 0.5 + 4.6 = 5.1 is
      // past the five-second count. The failed tap must not have stopped or restarted it.
      tw.Seconds(4.6f);
      EXPECT_EQ(game->gameState, GameState::Fail);
    }
    EXPECT_EQ(failures, c.revived ? 0 : 1);
  }
}

TEST_F(ReviveTest, OneVideoReportedTwiceRevivesOnce) {
  tw.services().ads.SetShowDuration(100.0);  // its own reports come far later
  LoseEverything();
  Panel().OpenRewardedVideoRevive();
  tw.Frames(1);
  // Read after the loss and before the reports, so any coins paid by a revive show as a
  // difference.
  const int32_t money = CurrencyManager::Instance()->temporaryCollectedCount;
  // Both reports arrive with no frame between them, so the second must be ignored at once and not
  // after some later update.
  Services::Ads().OnRewardReceived.Raise("DefaultRewardedVideo");
  Services::Ads().OnRewardReceived.Raise("DefaultRewardedVideo");
  tw.Seconds(1.0f);
  EXPECT_EQ(Records("rewarded_video_button_revive_finished_watching").size(), 1u);
  EXPECT_EQ(CurrentGun()->count(), Guns()->maxCollectableStickmanCount);
  EXPECT_EQ(CurrencyManager::Instance()->temporaryCollectedCount, money)
      << "a second revive would have turned a second gunful into coins";
}

TEST_F(ReviveTest, TheRevivedGroupFiresAgainAtEveryTierItClimbsBackTo) {
  LoseEverything();  // the uzi lost its group and was disarmed; the group fell to the pistol
  // Called directly, without a video, since what matters here is the state of the guns afterwards.
  Panel().Revive();
  tw.Seconds(0.5f);
  EXPECT_EQ(Guns()->currentGunIndex, 2);
  // The armed flag belongs to the single gun, so looking at the current one is not enough: a gun
  // left disarmed would go silent when the group reached its tier.
  for (const auto& gun : Guns()->guns) EXPECT_TRUE(gun->isArmed) << gun->gunName;
}

TEST_F(ReviveTest, ARevivalOnTheRoadStepsBackAndStaysOnTheRoad) {
  GameManager* game = LoadLevel(2);
  StartRun();
  Fill(2);
  RunIntoFinish();
  tw.Seconds(0.5f);
  CurrentGun()->LooseStickmen(1000);
  // Noted after the loss and before the revive, which moves the runner.
  const float z = Runner()->transform().position().z;
  Panel().Revive();
  tw.Seconds(0.3f);
  EXPECT_EQ(game->gameState, GameState::LevelEnd);
  // In the 0.3 seconds after the step back the runner may regain less than one unit, which is why
  // the bound is 19 and not 20.
  EXPECT_LT(Runner()->transform().position().z, z - 19.0f) << "20 units back, then running again";
  // State and camera are both checked: a revive that restored the ordinary run would lose the
  // road's view and turn the later win into a failure.
  EXPECT_EQ(CameraManager::Instance()->activeVirtualCam.Get(), CameraManager::Instance()->vcams[1].Get());
  CurrentGun()->LooseStickmen(1000);  // lost again: a second countdown, and the road's end is a win
  EXPECT_TRUE(Panel().counting());
  tw.Seconds(5.1f);
  EXPECT_EQ(game->gameState, GameState::Success);
}

}  // namespace
}  // namespace rs::test
