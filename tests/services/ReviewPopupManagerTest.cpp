// The store review prompt: only a win of the chosen level asks, and a store
// error ends the request quietly.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameManager.h"
#include "platform/backends/local/LocalStoreReview.h"
#include "platform/core/Log.h"
#include "services/ReviewPopupManager_QKX.h"
#include "services/ServicesWorld.h"

namespace rs::test {
namespace {

// Adds the game manager, the review component and a log sink to the services world. `level` serves
// as both asset and analytics number, and a null `chosen` leaves the remote value unset so that
// the default applies.
struct ReviewWorld : ServicesWorld {
  explicit ReviewWorld(int level, const char* chosen) {
    if (chosen) Remote("review_popup_display_levelno", chosen);
    MakeCounters(level, level);
    game = tw.Spawn<GameManager>("GameManager");
    tw.Spawn<ReviewPopupManager_QKX>("Review");
    sink = Log::AddSink([this](LogLevel, std::string_view l) {
      // Matched by prefix because the level number follows directly, as in "Review Popup
      // Opened!3".
      if (l.starts_with("Review Popup Opened!")) opened.emplace_back(l);
    });
  }
  // The destructor body runs before `opened` and the base's world are destroyed, so nothing logged
  // during teardown reaches the dead vector.
  ~ReviewWorld() { Log::RemoveSink(sink); }
  LocalStoreReview& store() { return tw.services().review; }
  GameManager* game = nullptr;
  int sink = 0;
  std::vector<std::string> opened;
};

TEST(ReviewPopupManagerTest, OnlyAWinOfTheChosenLevelAsksTheStore) {
  const struct {
    const char* chosen;  // nullptr: the default (1)
    int level;
    bool win;
    // True only where the level matches and it is won: level 3 lost fails on the result, level 2
    // won fails on the number.
    bool asks;
  } cases[] = {{"3", 3, true, true},   {"3", 2, true, false},  {"3", 4, true, false},
               {"3", 3, false, false}, {nullptr, 1, true, true}, {nullptr, 5, true, false}};
  for (const auto& c : cases) {
    ReviewWorld w(c.level, c.chosen);
    w.game->StartLevel();
    if (c.win) w.game->SuccessLevel(0);
    else w.game->CheckLevelFailed(0);
    w.tw.Frames(4);
    const std::string what = std::string(c.chosen ? c.chosen : "default") + " level " + std::to_string(c.level);
    EXPECT_EQ(w.store().RequestCount(), c.asks ? 1 : 0) << what;
    EXPECT_EQ(w.store().ShownCount(), c.asks ? 1 : 0) << what;
    // Comparing the whole vector checks the number of lines and the level in the text at once.
    EXPECT_EQ(w.opened, c.asks ? std::vector<std::string>{"Review Popup Opened!" + std::to_string(c.level)}
                               : std::vector<std::string>{})
        << what;
  }
}

TEST(ReviewPopupManagerTest, AStoreErrorAtTheRequestEndsItWithoutALaunch) {
  ReviewWorld w(3, "3");
  w.store().SetRequestResult(ReviewError::Network);
  // The error arrives 0.2 s after the request, well within the 1 s run below, so the missing
  // launch is not just a pending one.
  w.store().SetDelay(0.2);
  w.game->SuccessLevel(0);
  w.tw.Seconds(1.0f);
  EXPECT_EQ(w.store().RequestCount(), 1);
  EXPECT_EQ(w.store().LaunchCount(), 0);
  // A later failure of that level does not ask again; its win would (a fresh load).
  w.game->CheckLevelFailed(0);
  w.tw.Frames(2);
  // The count includes the first request, so 1 means that the failure added none.
  EXPECT_EQ(w.store().RequestCount(), 1);
}

}  // namespace
}  // namespace rs::test
