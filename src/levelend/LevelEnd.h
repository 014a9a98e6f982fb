#pragma once
// The throw at a cross finish. Placed where the throw starts: the runner is
// brought here, then glides forward while the gun throws its stickmen out one by
// one onto the row of multiplier pads (stickman k lands 1.5 + 3k units beyond this
// object, 2 units to its left). Once the glide is over, the pad under the last
// stickman sets the level's money multiplier and the level is won.
#include "platform/core/Object.h"
#include "platform/scene/Coroutine.h"
#include "platform/scene/MonoSingleton.h"

namespace rs {

class CollectableStickman;
class GunManager;

class LevelEnd : public MonoSingleton<LevelEnd> {
 public:
  /// The gun manager, taken when the object first runs.
  Ref<GunManager> gunManager;
  /// Stickmen thrown so far (never reset: the scene is loaded anew for the next level).
  int thrownStickman = 0;

  void Start() override;

  /// The throw of `collectedStickmenCount` stickmen; called by the finish.
  void StartSequence(int collectedStickmenCount);
  /// Seconds of the glide: √count × 0.5.
  static float CalculateTime(int collectedStickmenCount);
  /// Units of the glide: count × 3 + 9.
  static float CalculateLenght(int collectedStickmanCount);

  /// Seconds between the throw's start and the runner's glide.
  static constexpr float kApproachSeconds = 0.5f;
  /// The closing step waits this long after the glide.
  static constexpr float kCloseAfterGlide = 0.05f;

 private:
  GunManager* Guns();
  // Throws while the glide's elapsed share is above thrownStickman / count.
  void ThrowDue(float share, int count);
  void Throw();
  Coroutine Close(float delay);
};

}  // namespace rs
