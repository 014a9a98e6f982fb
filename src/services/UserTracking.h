#pragma once
// A developer aid: samples the runner's lateral position from the level start
// every constantDataWriteInterval seconds and, when the app quits, writes the
// samples to "xposses.txt", one a line, in the folder the settings name
// ("xpossesFolder"; by default the data directory).
#include <string>
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/core/Signal.h"
#include "platform/scene/Coroutine.h"
#include "platform/scene/MonoSingleton.h"

namespace rs {

class UserTracking : public MonoSingleton<UserTracking> {
 public:
  static void DeclareFields(FieldList<UserTracking>& f);

  /// Raised by nothing; kept for the scene's bindings.
  Signal<> OnCollidedWithObstacle;
  /// Seconds between samples (set in the scene).
  float constantDataWriteInterval = 0.5f;
  /// The samples of this level.
  std::vector<float> xPosses;

  /// Starts sampling at once, then every constantDataWriteInterval seconds.
  void StartGettingXPos(int level);
  /// Stops sampling.
  void StopGettingXPos();
  /// Appends the player controller's lateral position.
  void GetPlayerXPos();
  /// Writes the samples to "xposses.txt" (replacing the file); false when it cannot be written.
  bool SendPlayerXPosses();
  /// The file's path: the settings' folder, or the data directory.
  static std::string DumpPath();

  void Awake() override;
  void OnApplicationQuit() override;

 private:
  Coroutine Sample();
  CoroutineHandle sampling;
};

}  // namespace rs
