// The rewarded-video request every offer makes: each outcome, no video, ads
// switched off, double taps, a doubled report and an offer gone before its report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/SceneGraph.h"
#include "services/RewardedRequest.h"
#include "services/ServicesWorld.h"

namespace rs::test {
namespace {

const RewardedOffer kOffer{"rv_test_tapped",
                           "rv_test_finished_watching",
                           "rv_test_failed_watching",
                           RewardedRequest::kAdNotReady,
                           RewardedRequest::kAdNotLoaded,
                           AnalyticsParams().Set("slot", 2)};

// An offer on a scene object: a video button and its two handlers.
class TestOffer : public Component {
 public:
  RewardedRequest::Start Press() {
    return video.Request(kOffer, [this] { ++rewards; }, [this] { ++failures; });
  }
  RewardedRequest video;
  int rewards = 0;
  int failures = 0;
};

struct RequestWorld : ServicesWorld {
  RequestWorld() {
    MakeCounters(3, 11);
    MakeFloatingText();
    MakeAds();
    offer = tw.Spawn<TestOffer>("Offer");
  }
  // Handlers on the three rewarded reports (the ads front keeps none of its own there).
  int Subscribed() {
    LocalAds& a = localAds();
    return static_cast<int>(a.OnRewardReceived.Count() + a.OnRewardedFailedToPlay.Count() + a.OnRewardedClosed.Count());
  }
  TestOffer* offer = nullptr;
};

TEST(RewardedRequestTest, EachOutcomeRunsOneHandlerThatRemovesAllThree) {
  const struct {
    AdOutcome outcome;
    int rewards, failures;
    const char* lastEvent;
    std::vector<std::string> messages;
  } cases[] = {
      {AdOutcome::Finish, 1, 0, "rv_test_finished_watching", {}},
      {AdOutcome::Skip, 0, 1, "rv_test_failed_watching", {"Ad Not Loaded."}},
      {AdOutcome::Fail, 0, 1, "rv_test_failed_watching", {"Ad Not Loaded."}},
  };
  for (const auto& c : cases) {
    RequestWorld w;
    w.localAds().SetOutcome(c.outcome);
    w.localAds().SetShowDuration(0.2);
    EXPECT_EQ(w.offer->Press(), RewardedRequest::Start::Showing);
    EXPECT_EQ(w.Subscribed(), 3);
    EXPECT_TRUE(w.offer->video.Pending());
    EXPECT_EQ(w.CustomEvents().back(), "rv_test_tapped");
    w.tw.Seconds(0.5f);
    EXPECT_EQ(w.offer->rewards, c.rewards) << int(c.outcome);
    EXPECT_EQ(w.offer->failures, c.failures) << int(c.outcome);
    EXPECT_EQ(w.Subscribed(), 0) << int(c.outcome);
    EXPECT_FALSE(w.offer->video.Pending());
    EXPECT_EQ(w.CustomEvents(), (std::vector<std::string>{"rv_test_tapped", c.lastEvent})) << int(c.outcome);
    auto last = w.LastCustom(c.lastEvent);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->level, 11);
    EXPECT_EQ(last->params, kOffer.params);
    EXPECT_EQ(w.Messages(), c.messages) << int(c.outcome);
  }
}

TEST(RewardedRequestTest, NoVideoOrAdsOffShowsTheMessageSubscribesNothingAndStillSendsTheTap) {
  for (bool adsOff : {false, true}) {
    RequestWorld w;
    if (adsOff) Prefs::SetInt("AdsDisable", 1);
    else w.localAds().SetRewardedVideoAvailable(false);
    EXPECT_EQ(w.offer->Press(), RewardedRequest::Start::NotAvailable);
    EXPECT_EQ(w.Subscribed(), 0);
    EXPECT_EQ(w.CallCount("ShowRewardedVideo:"), 0);
    EXPECT_EQ(w.Messages(), std::vector<std::string>{"Ad not ready."});
    EXPECT_EQ(w.CustomEvents(), std::vector<std::string>{"rv_test_tapped"});

    // A later video of another offer reaches none of this offer's handlers.
    Prefs::SetInt("AdsDisable", 0);
    w.localAds().SetRewardedVideoAvailable(true);
    ASSERT_TRUE(w.ads->ShowRewarded());
    w.tw.Seconds(1.5f);
    EXPECT_EQ(w.offer->rewards, 0);
    EXPECT_EQ(w.offer->failures, 0);
  }
}

TEST(RewardedRequestTest, OneVideoPaysOnceForADoubleTapAndForADoubledReport) {
  RequestWorld w;
  EXPECT_EQ(w.offer->Press(), RewardedRequest::Start::Showing);
  EXPECT_EQ(w.offer->Press(), RewardedRequest::Start::Pending);  // a second tap while it plays is ignored
  EXPECT_EQ(w.Subscribed(), 3);
  EXPECT_EQ(w.CallCount("ShowRewardedVideo:"), 1);
  // The service reports the reward twice.
  w.localAds().OnRewardReceived.Raise("DefaultRewardedVideo");
  w.localAds().OnRewardReceived.Raise("DefaultRewardedVideo");
  w.tw.Seconds(1.5f);
  EXPECT_EQ(w.offer->rewards, 1);
  EXPECT_EQ(w.offer->failures, 0);  // the closed report after the reward reaches nobody
  EXPECT_EQ(w.CustomEvents(),
            (std::vector<std::string>{"rv_test_tapped", "rv_test_finished_watching"}));
  // The next press asks again.
  EXPECT_EQ(w.offer->Press(), RewardedRequest::Start::Showing);
}

TEST(RewardedRequestTest, AReportAfterTheOffersSceneIsGoneReachesNoHandler) {
  RequestWorld w;
  w.offer->Press();
  w.tw.world().DestroySceneObjects();  // the level ends while the video plays
  w.tw.Frames(1);
  EXPECT_EQ(w.Subscribed(), 0);
  w.tw.Seconds(1.5f);  // the reward and the closed report arrive
  ASSERT_EQ(AdManager::Instance.Get(), w.ads);
  EXPECT_FALSE(w.ads->IsRewardedVideoOnScreen());
}

}  // namespace
}  // namespace rs::test
