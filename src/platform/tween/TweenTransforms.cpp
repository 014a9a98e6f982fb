/*
 * Builds tweens that drive a Transform's position, scale or rotation. Each public method picks a
 * property, a motion, a component mask and a target, then reaches TransformTween directly or
 * through JumpTween, RotateTween, PunchTween or ShakeTween. The mask has one bit per component: 1
 * for x, 2 for y, 4 for z, so 7 is all three, and Rotate and LocalRotate use 0xf. The jump, punch
 * and shake helpers make the tween first, then put their extra settings on its handle and return
 * it.
 */
#include "platform/tween/Tweens.h"

#include "platform/tween/TweenSlot.h"

namespace rs {

// Transform tweens belong to the transform's game object.

Tween Tweens::Move(Transform& t, Vector3 to, float d) {
  return Make::TransformTween(t, Prop::Position, Motion::Lerp, 7, V(to), d);
}
Tween Tweens::MoveX(Transform& t, float to, float d) {
  return Make::TransformTween(t, Prop::Position, Motion::Lerp, 1, {to, 0, 0, 0}, d);
}
Tween Tweens::MoveY(Transform& t, float to, float d) {
  // Mask and slot must agree: MoveY to 5 passes mask 2 with {0, 5, 0, 0}. The zeros are fillers,
  // as their mask bits are clear.
  return Make::TransformTween(t, Prop::Position, Motion::Lerp, 2, {0, to, 0, 0}, d);
}
Tween Tweens::MoveZ(Transform& t, float to, float d) {
  return Make::TransformTween(t, Prop::Position, Motion::Lerp, 4, {0, 0, to, 0}, d);
}
Tween Tweens::LocalMove(Transform& t, Vector3 to, float d) {
  return Make::TransformTween(t, Prop::LocalPosition, Motion::Lerp, 7, V(to), d);
}
Tween Tweens::LocalMoveX(Transform& t, float to, float d) {
  return Make::TransformTween(t, Prop::LocalPosition, Motion::Lerp, 1, {to, 0, 0, 0}, d);
}
Tween Tweens::LocalMoveY(Transform& t, float to, float d) {
  return Make::TransformTween(t, Prop::LocalPosition, Motion::Lerp, 2, {0, to, 0, 0}, d);
}
Tween Tweens::LocalMoveZ(Transform& t, float to, float d) {
  return Make::TransformTween(t, Prop::LocalPosition, Motion::Lerp, 4, {0, 0, to, 0}, d);
}

Tween TweenManager::Build::JumpTween(Transform& t, bool local, Vector3 to, float power, int numJumps, float d) {
  Tween h = TransformTween(t, local ? Prop::LocalPosition : Prop::Position, Motion::Jump, 7, V(to), d);
  // Hop height and count are not among TransformTween's arguments, so they are set on the handle
  // before the caller receives it.
  SetJump(h, power, numJumps);
  return h;
}
Tween Tweens::Jump(Transform& t, Vector3 to, float power, int numJumps, float d) {
  return Make::JumpTween(t, false, to, power, numJumps, d);
}
Tween Tweens::LocalJump(Transform& t, Vector3 to, float power, int numJumps, float d) {
  return Make::JumpTween(t, true, to, power, numJumps, d);
}

Tween Tweens::Scale(Transform& t, Vector3 to, float d) {
  return Make::TransformTween(t, Prop::LocalScale, Motion::Lerp, 7, V(to), d);
}
Tween Tweens::Scale(Transform& t, float to, float d) {
  // One factor fills the three axes: 2 becomes {2, 2, 2, 0}, so a non-uniform scale ends up
  // uniform.
  return Make::TransformTween(t, Prop::LocalScale, Motion::Lerp, 7, {to, to, to, 0}, d);
}
Tween Tweens::ScaleX(Transform& t, float to, float d) {
  return Make::TransformTween(t, Prop::LocalScale, Motion::Lerp, 1, {to, 0, 0, 0}, d);
}
Tween Tweens::ScaleY(Transform& t, float to, float d) {
  return Make::TransformTween(t, Prop::LocalScale, Motion::Lerp, 2, {0, to, 0, 0}, d);
}
Tween Tweens::ScaleZ(Transform& t, float to, float d) {
  return Make::TransformTween(t, Prop::LocalScale, Motion::Lerp, 4, {0, 0, to, 0}, d);
}

// Maps each mode to a motion. `local` picks the property for Fast and FastBeyond360 alone; the two
// add modes fix their own, so LocalRotate with WorldAxisAdd still drives Prop::Rotation.
Tween TweenManager::Build::RotateTween(Transform& t, bool local, Vector3 euler, float d, RotateMode mode) {
  switch (mode) {
    case RotateMode::Fast:
      return TransformTween(t, local ? Prop::LocalRotation : Prop::Rotation, Motion::RotateFast, 0xf, V(euler), d);
    case RotateMode::FastBeyond360:
      return TransformTween(t, local ? Prop::LocalRotation : Prop::Rotation, Motion::RotateEuler, 0xf, V(euler), d);
    case RotateMode::WorldAxisAdd: return TransformTween(t, Prop::Rotation, Motion::RotateWorldAdd, 0xf, V(euler), d);
    case RotateMode::LocalAxisAdd:
      return TransformTween(t, Prop::LocalRotation, Motion::RotateLocalAdd, 0xf, V(euler), d);
  }
  // Reached by a mode value outside the four cases: no tween is made and the caller gets a
  // default-constructed handle.
  return {};
}
Tween Tweens::Rotate(Transform& t, Vector3 euler, float d, RotateMode mode) {
  return Make::RotateTween(t, false, euler, d, mode);
}
Tween Tweens::LocalRotate(Transform& t, Vector3 euler, float d, RotateMode mode) {
  return Make::RotateTween(t, true, euler, d, mode);
}
Tween Tweens::Rotate(Transform& t, Quaternion to, float d) {
  // A quaternion has four components, so the mask needs the fourth bit that a position's 7 leaves
  // out.
  return Make::TransformTween(t, Prop::Rotation, Motion::Slerp, 0xf, V(to), d);
}
Tween Tweens::LocalRotate(Transform& t, Quaternion to, float d) {
  return Make::TransformTween(t, Prop::LocalRotation, Motion::Slerp, 0xf, V(to), d);
}

Tween TweenManager::Build::PunchTween(Transform& t, Prop prop, Vector3 punch, float d, int vibrato, float elasticity) {
  // No target is given, since a punch is defined by the vector handed to Oscillate below and not
  // by an end value.
  Tween h = TransformTween(t, prop, Motion::Punch, 7, {}, d);
  // The 0 sits where ShakeTween passes its randomness, and the true where it passes fadeOut: a
  // punch lets its caller choose neither.
  Oscillate(h, Motion::Punch, V(punch), vibrato, elasticity, 0, true);
  return h;
}
Tween Tweens::PunchPosition(Transform& t, Vector3 p, float d, int v, float e) {
  return Make::PunchTween(t, Prop::LocalPosition, p, d, v, e);
}
Tween Tweens::PunchScale(Transform& t, Vector3 p, float d, int v, float e) {
  return Make::PunchTween(t, Prop::LocalScale, p, d, v, e);
}
Tween Tweens::PunchRotation(Transform& t, Vector3 p, float d, int v, float e) {
  // The punch holds three angles, so PunchTween's mask of 7 fits rotation too, where Rotate needs
  // 0xf.
  return Make::PunchTween(t, Prop::LocalRotation, p, d, v, e);
}

Tween TweenManager::Build::ShakeTween(Transform& t, Prop prop, float d, Vector3 strength, int vibrato, float randomness,
                                      bool fadeOut) {
  Tween h = TransformTween(t, prop, Motion::Shake, 7, {}, d);
  // The 0 takes the place of elasticity, which shakes do not offer.
  Oscillate(h, Motion::Shake, V(strength), vibrato, 0, randomness, fadeOut);
  return h;
}
Tween Tweens::ShakePosition(Transform& t, float d, float s, int v, float r, bool f) {
  // A single strength of 0.5 becomes {0.5, 0.5, 0.5}, the same call the vector overload makes with
  // equal axes.
  return Make::ShakeTween(t, Prop::LocalPosition, d, {s, s, s}, v, r, f);
}
Tween Tweens::ShakePosition(Transform& t, float d, Vector3 s, int v, float r, bool f) {
  return Make::ShakeTween(t, Prop::LocalPosition, d, s, v, r, f);
}
Tween Tweens::ShakeRotation(Transform& t, float d, float s, int v, float r, bool f) {
  return Make::ShakeTween(t, Prop::LocalRotation, d, {s, s, s}, v, r, f);
}
Tween Tweens::ShakeRotation(Transform& t, float d, Vector3 s, int v, float r, bool f) {
  return Make::ShakeTween(t, Prop::LocalRotation, d, s, v, r, f);
}
Tween Tweens::ShakeScale(Transform& t, float d, float s, int v, float r, bool f) {
  return Make::ShakeTween(t, Prop::LocalScale, d, {s, s, s}, v, r, f);
}
Tween Tweens::ShakeScale(Transform& t, float d, Vector3 s, int v, float r, bool f) {
  return Make::ShakeTween(t, Prop::LocalScale, d, s, v, r, f);
}

}  // namespace rs
