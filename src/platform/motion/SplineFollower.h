#pragma once
// Moves its object along a SplinePath: every frame the travelled distance grows
// (or shrinks, travelling backward) by the follow speed, and the object is placed
// on the path there, turned to face the path's forward direction. Travel stops at
// either end of the path; reaching the end it travels toward is told once through
// onEndReached.
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/Signal.h"
#include "platform/scene/Component.h"

namespace rs {

class SplinePath;

/// Which way a follower travels along its path.
enum class SplineDirection { Forward, Backward };
RS_ENUM_NAMES(SplineDirection, {SplineDirection::Forward, "Forward"}, {SplineDirection::Backward, "Backward"})

class SplineFollower : public Component {
 public:
  static void DeclareFields(FieldList<SplineFollower>& f);

  /// The path travelled; nothing moves without one.
  Ref<SplinePath> spline;
  /// World units per second of game time. A negative speed travels against `direction`.
  float followSpeed = 1;
  /// Forward: toward the path's end; Backward: toward its start.
  SplineDirection direction = SplineDirection::Forward;
  /// Distance travelled from the path's start, kept within [0, length].
  float distance = 0;
  /// Also turn the object to the path's forward direction (whichever way it travels).
  bool followRotation = true;

  /// Raised once when the follower arrives at the end it travels toward (the path's end
  /// going forward, its start going backward); again only after it has left that end.
  Signal<> onEndReached;

  /// Puts the object at `newDistance` along the path at once; raises nothing.
  void SetDistance(float newDistance);
  /// Follows another path (nullptr: none), from the same distance clamped to its length;
  /// places the object there at once and raises nothing.
  void SetSpline(SplinePath* newSpline);
  /// True while the follower stands at the end it travels toward.
  bool atEnd() const { return atEnd_; }

  void Start() override;
  void Update() override;

 private:
  /// Clamps the distance to the path, places the object, and returns whether it
  /// stands at the end in its direction.
  bool Place();
  bool atEnd_ = false;
};

}  // namespace rs
