#pragma once
// A line of parts trailing ahead of the player: each frame every part moves one
// spacing further ahead than the one before it and follows the player's steering
// with a lag that grows toward the far end; all of them spin about the forward
// axis. Parts join at the end, leave one by one or from a given part onward
// (flying off to be collected again); when none is left the run stops.
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/scene/Coroutine.h"
#include "platform/scene/MonoSingleton.h"

namespace rs {

class Transform;

class ForwardStack : public MonoSingleton<ForwardStack> {
 public:
  static void DeclareFields(FieldList<ForwardStack>& f);

  /// Tags of a part in the line and of one that can be collected again.
  static constexpr const char* kPartTag = "Part";
  static constexpr const char* kCollectablePartTag = "Collectable Part";

  /// The parts, nearest to the player first.
  std::vector<Ref<Transform>> CollectedStackParts;
  /// Softens the lag curve along the line.
  int _stackEaseOffset = 5;
  /// Spacing of the parts along the track.
  float _spaceBetweenParts = 1;
  /// Scales the player's lateral speed into the parts' follow rate.
  float _smoothTime = 0.5f;
  /// Follow rate, set when it first runs.
  float _playerMaxHorizontalSpeed = 0;

  void Start() override;
  void LateUpdate() override;
  /// The per-frame placement of the parts.
  void HandleStackObjectPosses();

  /// Joins the end of the line, with a ripple through the line.
  void AddPart(Transform& part);
  /// `part` and every part after it fly off (nothing when `part` is not in the line).
  void RemoveRest(Transform& part);
  /// Takes `part` out of the line and destroys it.
  void RemovePart(Transform& part);
  /// No part left: the runner stops.
  void CheckFail();

 private:
  Coroutine Ripple();
  int IndexOf(const Transform& part) const;
};

}  // namespace rs
