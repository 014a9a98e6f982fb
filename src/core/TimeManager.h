#pragma once
// Play time summed over every run of the app, and the slow-motion effect.
#include "platform/scene/MonoSingleton.h"
#include "platform/tween/Tween.h"

namespace rs {

class TimeManager : public MonoSingleton<TimeManager> {
 public:
  /// Boot step: reads the play time of earlier runs ("PreviousPlayTime").
  void Init();
  /// Seconds played in earlier runs plus the game clock of this one.
  float GetTotalPlayTime() const;
  /// After `delay` seconds, drops the time scale to `newTimeScale` and eases it back
  /// to 1 over `turnBackTime` seconds; the physics step follows as scale / 60.
  /// The effect runs on real time, so it lasts as long as the player sees it.
  void EnterSlowMotion(float newTimeScale, float turnBackTime, float delay);

  /// Writes "PreviousPlayTime" (earlier runs plus this one).
  void OnApplicationQuit() override;
  /// Ends a slow motion that is still running: the next scene starts at normal speed.
  void OnDestroy() override;

  /// Seconds of play in earlier runs of the app.
  float _previousPlayTime = 0;

 private:
  Tween slowMotion_;
};

}  // namespace rs
