#pragma once
// Tween handles and their settings: what a caller keeps of a tween, and the chainable
// setters every tween and sequence shares. The rules of the tween system are at the
// top of platform/Tween.h, which game code includes.
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Ease.h"

namespace rs {

class TweenManager;

/// What a tween does at the end of a loop when it has more loops to play.
enum class LoopType {
  Restart,      // jump back to the start value and play again
  Yoyo,         // play backwards, then forwards again
  Incremental,  // continue from the end value by the same change (a sequence restarts)
};

/// How a rotation tween reaches its target.
enum class RotateMode {
  Fast,           // shortest way to the target orientation (never more than 180°)
  FastBeyond360,  // Euler angles interpolated as numbers: 0 → 720 spins twice
  WorldAxisAdd,   // the angles are added to the start rotation about the world axes
  LocalAxisAdd,   // the angles are added to the start rotation about the object's own axes
};

/// Reference to a tween. Cheap to copy; safe to keep after the tween has ended.
class TweenHandle {
 public:
  TweenHandle() = default;

  /// True while the tween exists (not yet finished or killed).
  bool IsActive() const;
  /// Active and not paused.
  bool IsPlaying() const;
  /// Seconds played since it started, delay excluded (all loops, or only the current one).
  float Elapsed(bool includeLoops = true) const;
  /// Length of one loop, or of every loop (infinite loops: -1); 0 for an ended tween.
  float Duration(bool includeLoops = false) const;
  /// Loops played to their end so far.
  int CompletedLoops() const;

  /// Stops advancing (the property stays where it is) until Play.
  void Pause() const;
  void Play() const;
  /// Ends the tween where it is (OnKill only), or with complete = true as Complete(true).
  void Kill(bool complete = false) const;
  /// Jumps to the end value and ends; callbacks (OnUpdate, OnStepComplete, OnComplete)
  /// run unless withCallbacks is false. OnKill always runs. Infinite loops end with the
  /// loop being played.
  void Complete(bool withCallbacks = true) const;

  friend bool operator==(const TweenHandle&, const TweenHandle&) = default;

 protected:
  enum class Hook : uint8_t { Start, Update, StepComplete, Complete, Kill };
  void DoSetEase(Ease ease, float overshoot) const;
  void DoSetCurve(const AnimationCurve& curve) const;
  void DoSetDelay(float seconds) const;
  void DoSetLoops(int loops, LoopType type) const;
  void DoSetRelative(bool relative) const;
  void DoSetId(int id) const;
  void DoSetId(std::string_view id) const;
  void DoSetTarget(Object* target) const;
  void DoSetIgnoreTimeScale(bool ignore) const;
  void DoSetHook(Hook hook, std::function<void()> fn) const;
  void DoFrom() const;
  void DoSetPictureOnly() const;

 private:
  friend class TweenManager;
  friend class Sequence;
  uint32_t managerSlot_ = 0;
  uint32_t managerSerial_ = 0;  // 0: refers to nothing
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

/// The settings every tween and sequence shares, chainable: each returns the handle.
/// Settings made after the tween has started (a frame later) only change what still
/// can change: ease, loops, callbacks, id, target, time scale.
template <class Self>
class TweenSetup : public TweenHandle {
 public:
  /// Shape of the progress; overshoot is for the back eases.
  Self SetEase(Ease ease, float overshoot = kDefaultOvershoot) const { DoSetEase(ease, overshoot); return Me(); }
  /// Shape of the progress drawn as a curve (copied).
  Self SetEase(const AnimationCurve& curve) const { DoSetCurve(curve); return Me(); }
  /// Waits this many seconds before starting (once, not per loop).
  Self SetDelay(float seconds) const { DoSetDelay(seconds); return Me(); }
  /// Plays `loops` times in all (-1: forever; 0 and 1: once).
  Self SetLoops(int loops, LoopType type = LoopType::Restart) const { DoSetLoops(loops, type); return Me(); }
  /// The end value is an offset from the start value (rotations: angles added to the start's).
  Self SetRelative(bool relative = true) const { DoSetRelative(relative); return Me(); }
  /// Identity for Kill/Complete by id. A tween has at most one int and one string id.
  Self SetId(int id) const { DoSetId(id); return Me(); }
  Self SetId(std::string_view id) const { DoSetId(id); return Me(); }
  /// Object the tween belongs to: Kill(target) finds it and it dies with it.
  Self SetTarget(Object* target) const { DoSetTarget(target); return Me(); }
  /// Runs on real time, unaffected by the time scale (pauses, slow motion).
  Self SetIgnoreTimeScale(bool ignore = true) const { DoSetIgnoreTimeScale(ignore); return Me(); }
  /// When it starts (after the delay), once.
  Self OnStart(std::function<void()> fn) const { DoSetHook(Hook::Start, std::move(fn)); return Me(); }
  /// After every step that wrote a value.
  Self OnUpdate(std::function<void()> fn) const { DoSetHook(Hook::Update, std::move(fn)); return Me(); }
  /// At the end of every loop.
  Self OnStepComplete(std::function<void()> fn) const { DoSetHook(Hook::StepComplete, std::move(fn)); return Me(); }
  /// When it reaches its end (after the last loop, or by Complete).
  Self OnComplete(std::function<void()> fn) const { DoSetHook(Hook::Complete, std::move(fn)); return Me(); }
  /// When it stops existing, however that happens (always the last callback).
  Self OnKill(std::function<void()> fn) const { DoSetHook(Hook::Kill, std::move(fn)); return Me(); }
  /// Plays from the given value to the current one: the given value is applied at once.
  /// Call SetRelative before From for a start relative to the current value.
  /// Not for punches, shakes and the add rotation modes.
  Self From() const { DoFrom(); return Me(); }

 private:
  Self Me() const { return static_cast<const Self&>(*this); }
};

/// A single tween.
class Tween final : public TweenSetup<Tween> {
 public:
  /// What it moves only feeds the picture (a figure's bone): in a program that never
  /// draws, it plays with the same times, loops and callbacks but works out and
  /// writes no values.
  Tween SetPictureOnly() const { DoSetPictureOnly(); return *this; }
};

}  // namespace rs
