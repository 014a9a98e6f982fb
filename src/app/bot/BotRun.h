#pragma once
// The autoplay bot's run (runshot-sim --bot): plays levels like a player, through the
// same touch input. It touches the start area, keeps the finger down and moves it to
// steer (Autopilot over a TrackView), answers the revive countdown, and walks the
// success and fail panels with `press`, as a script would. One JSON line per level
// attempt, then a line of totals.
//
// It changes the game only through the HeadlessDriver (Touch, a one-frame Drag,
// Release, frames) and SimScript's press, so a recording of its input replays it.
#include <cstdio>
#include <string>

#include "app/bot/Autopilot.h"
#include "app/bot/TrackView.h"
#include "levelend/RevivePanel.h"
#include "platform/core/Json.h"
#include "platform/core/Object.h"

namespace rs {
class HeadlessDriver;
}

namespace rs::bot {

struct BotOptions {
  int firstLevel = 0;       ///< --levels A-B: from display level A (0: the level the save opens on) ...
  int lastLevel = 0;        ///< ... through B (0: that one level only)
  bool takeVideos = false;  ///< --ads finish: the money, unlock-bar and revive videos are taken
  float levelSeconds = 600; ///< game seconds a level may take before the run counts as stuck
  float panelSeconds = 90;  ///< game seconds a panel may go without offering a button
  int mostAttempts = 3;     ///< failed attempts at one level before the run stops
  int mostRevives = 3;      ///< revive videos taken in one attempt
  float videoSeconds = 2;   ///< how long a video stays on screen (--ad-seconds)
};

/// The highest display level --levels takes.
constexpr int kMostLevel = 1'000'000;

class BotRun {
 public:
  BotRun(HeadlessDriver& driver, BotOptions options, std::FILE* out = stdout);

  /// Plays the levels; the exit status: 0 when every level was won, 1 when a level was
  /// failed too often or a run did not end.
  int Run();

 private:
  enum class Outcome { Success, Fail, Stuck };
  // Waits for a freshly loaded level on its start screen; false when none comes.
  bool WaitForLevel();
  // One attempt at the loaded level, from the start touch to Success or Fail.
  Outcome Play(std::string& why);
  // Puts the finger down on the start area (or, during the run, anywhere that steers).
  void Grip(float screenX);
  // The finger's screen x that steers the carrier toward world x `target` (may lie off
  // the screen: then the finger must be put down again elsewhere).
  float FingerFor(float target) const;
  // The revive countdown: the video (once the run allows) or the skip button.
  void AnswerRevive(int& revives);
  // The success panel's buttons up to continue; the line is printed just before it (at
  // once in a scene without the panel, which ends the run).
  bool WalkSuccessPanel(Json& line, std::string& why);
  // The fail panel's retry button; the line is printed just before it.
  bool Retry(Json& line, std::string& why);
  Json Line(Outcome outcome) const;
  void Print(const Json& line);
  // RUNSHOT_BOT_TRACE: the level's items once, then what the bot sees and decides.
  void TraceItems() const;
  void Trace(const Situation& s, float target);

  HeadlessDriver& driver_;
  BotOptions options_;
  std::FILE* out_;
  TrackView view_;
  Autopilot pilot_;
  float gripY_ = 0;
  float lane_ = 0;     // the lane last chosen
  int decideIn_ = 0;   // frames until the next decision
  // The attempt under way.
  int level_ = 0;
  std::string asset_;
  float startTime_ = 0, endTime_ = 0;
  int stickmenAtFinish_ = 0;
  bool finishSeen_ = false;
  bool panelless_ = false;   // the scene has no success panel: nothing follows the level
  Ref<RevivePanel> revive_;  // the scene's revive countdown (looked up once an attempt)
  // Totals.
  int won_ = 0, failed_ = 0;
  double gameSeconds_ = 0;
};

}  // namespace rs::bot
