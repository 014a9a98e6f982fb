#pragma once
// Making and controlling tweens: the factories for transforms, for any property
// through a getter and a setter (colours, alphas, anchored positions and sizes of
// widgets), for plain values, delayed calls and sequences, and the controls by
// target and id.
#include <functional>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/math/Ease.h"
#include "platform/math/Math.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenSequence.h"

namespace rs {

class Transform;

/// Creating and controlling tweens in the current world (World::tweens()).
/// Transform tweens belong to the transform's game object. Punches and shakes work on
/// local position, local scale and local rotation (angles in the object's own axes)
/// and end exactly on the start value; shakes use the world's random source.
class Tweens {
 public:
  // ---- Position ----
  /// World position to `to`.
  static Tween Move(Transform& t, Vector3 to, float duration);
  /// One world axis; the other axes stay free for others to change.
  static Tween MoveX(Transform& t, float to, float duration);
  static Tween MoveY(Transform& t, float to, float duration);
  static Tween MoveZ(Transform& t, float to, float duration);
  /// Local position to `to`.
  static Tween LocalMove(Transform& t, Vector3 to, float duration);
  static Tween LocalMoveX(Transform& t, float to, float duration);
  static Tween LocalMoveY(Transform& t, float to, float duration);
  static Tween LocalMoveZ(Transform& t, float to, float duration);
  /// Moves to `to` in `numJumps` hops, each rising `jumpPower` above the straight path
  /// (a parabola in y). The ease shapes the whole jump.
  static Tween Jump(Transform& t, Vector3 to, float jumpPower, int numJumps, float duration);
  static Tween LocalJump(Transform& t, Vector3 to, float jumpPower, int numJumps, float duration);

  // ---- Scale (local) ----
  static Tween Scale(Transform& t, Vector3 to, float duration);
  static Tween Scale(Transform& t, float to, float duration);
  static Tween ScaleX(Transform& t, float to, float duration);
  static Tween ScaleY(Transform& t, float to, float duration);
  static Tween ScaleZ(Transform& t, float to, float duration);

  // ---- Rotation ----
  /// World rotation to Euler angles (degrees).
  static Tween Rotate(Transform& t, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
  /// World rotation to an orientation, the shortest way.
  static Tween Rotate(Transform& t, Quaternion to, float duration);
  /// Local rotation to Euler angles (degrees).
  static Tween LocalRotate(Transform& t, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
  static Tween LocalRotate(Transform& t, Quaternion to, float duration);

  // ---- Punch: out by `punch`, swing back `vibrato` times a second, settle at the start ----
  // elasticity 0..1: how far the swings go past the start (0: never past it).
  static Tween PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
  static Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
  /// `punch` in degrees.
  static Tween PunchRotation(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

  // ---- Shake: random swings up to `strength`, `vibrato` a second, back to the start ----
  // randomness 0..180 degrees: how much each swing's direction may stray from straight back.
  // A float strength shakes every axis; a vector one each axis by its own amount (0: still).
  static Tween ShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
  static Tween ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
  /// Strength in degrees.
  static Tween ShakeRotation(Transform& t, float duration, float strength = 90, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
  static Tween ShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                             float randomness = 90, bool fadeOut = true);
  static Tween ShakeScale(Transform& t, float duration, float strength = 1, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);
  static Tween ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                          float randomness = 90, bool fadeOut = true);

  // ---- Any property through a getter and a setter ----
  // `target` owns the tween (Kill(target), dies with it); nullptr: the closures must stay
  // valid by themselves until the tween ends.
  static Tween FloatTo(Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                       float duration);
  /// Interpolated as a float, rounded to the nearest integer when written.
  static Tween IntTo(Object* target, std::function<int()> get, std::function<void(int)> set, int to, float duration);
  /// Vector2 (anchored positions, sizes).
  static Tween Vector2To(Object* target, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to,
                         float duration);
  static Tween Vector3To(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to,
                         float duration);
  static Tween ColorTo(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color to,
                       float duration);
  /// Alpha only: the colour channels are read fresh each step and left as they are.
  static Tween AlphaTo(Object* target, std::function<Color()> get, std::function<void(Color)> set, float alpha,
                       float duration);
  /// Orientation, the shortest way.
  static Tween QuaternionTo(Object* target, std::function<Quaternion()> get, std::function<void(Quaternion)> set,
                            Quaternion to, float duration);
  static Tween Vector2Punch(Object* target, std::function<Vector2()> get, std::function<void(Vector2)> set,
                            Vector2 punch, float duration, int vibrato = 10, float elasticity = 1);
  static Tween Vector3Punch(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set,
                            Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
  static Tween Vector2Shake(Object* target, std::function<Vector2()> get, std::function<void(Vector2)> set,
                            float duration, Vector2 strength, int vibrato = 10, float randomness = 90,
                            bool fadeOut = true);
  static Tween Vector3Shake(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set,
                            float duration, Vector3 strength, int vibrato = 10, float randomness = 90,
                            bool fadeOut = true);

  // ---- Plain values: onValue receives the value at every step (before OnUpdate) ----
  static Tween FloatValue(float from, float to, float duration, std::function<void(float)> onValue);
  static Tween IntValue(int from, int to, float duration, std::function<void(int)> onValue);
  static Tween Vector2Value(Vector2 from, Vector2 to, float duration, std::function<void(Vector2)> onValue);
  static Tween Vector3Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> onValue);
  static Tween ColorValue(Color from, Color to, float duration, std::function<void(Color)> onValue);

  /// Calls fn after `delay` seconds (a tween of no duration: Kill cancels it).
  static Tween DelayedCall(float delay, std::function<void()> fn);
  /// An empty sequence to fill with Append, Join, Insert, ...
  static Sequence NewSequence();

  // ---- Control; returns how many tweens ended ----
  // By target: the target's tweens and sequences, and its tweens inside sequences
  // (which end alone, their sequences play on). By id: top-level tweens and sequences.
  static int Kill(const Object* target, bool complete = false);
  static int Kill(const Transform& t, bool complete = false);
  static int KillId(int id, bool complete = false);
  static int KillId(std::string_view id, bool complete = false);
  static int Complete(const Object* target, bool withCallbacks = true);
  static int Complete(const Transform& t, bool withCallbacks = true);
  static int CompleteId(int id, bool withCallbacks = true);
  static int CompleteId(std::string_view id, bool withCallbacks = true);
  /// True when a tween of this target is active (paused ones and ones inside sequences included).
  static bool IsTweening(const Object* target);
  static bool IsTweening(const Transform& t);
  /// Active top-level tweens and sequences of the current world.
  static int Count();

  /// Ease used when a tween sets none (all worlds). OutQuad to begin with.
  static void SetDefaultEase(Ease ease);
  static Ease DefaultEase();

  /// The current world's manager, or nullptr when no world exists.
  static TweenManager* Manager();

 private:
  using Make = TweenManager::Build;
};

}  // namespace rs
