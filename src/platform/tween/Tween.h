#pragma once
// Tweens: a value driven from where it is to where it should be over a duration,
// shaped by an ease — positions, rotations, scales, colours, any getter/setter pair.
//
//   Tweens::Move(transform, target, 0.5f).SetEase(Ease::OutBack).OnComplete([] { ... });
//   Tweens::PunchScale(model, Vector3::one() * 0.1f, 0.3f, 10, 1);
//   Tweens::FloatValue(0, 1, 0.2f, [&](float t) { ... }).SetTarget(this);
//   Sequence s = Tweens::NewSequence();
//   s.Append(Tweens::Scale(button, 1.15f, 0.5f).SetEase(Ease::InSine))
//    .Append(Tweens::Scale(button, 1.0f, 0.5f).SetEase(Ease::OutSine))
//    .SetLoops(-1);
//
// Rules of the game loop:
// - Tweens live in the current world's TweenManager and are advanced once a frame, after
//   the physics step. A tween is first advanced by the first tween step that begins after
//   it was made: one made in Update (or anywhere before the tween step) moves in that same
//   frame, by that frame's time; one made inside a tween callback waits for the next frame.
//   A tween of duration 0 completes on its first step.
// - Start values are read when the tween starts (after its delay), so a delayed tween
//   starts from wherever its property is by then. From() is the exception: it applies at once.
// - Before the delay ends nothing happens: no write, no OnStart, no OnUpdate.
// - A tween dies with its target: transform tweens hold their game object, getter/setter
//   tweens the target given (nullptr: lives until it ends). When a target is destroyed the
//   tween is killed silently (only OnKill runs; it must not touch the destroyed object).
//   A sequence dies with its own target and with the target of any tween inside it.
// - Kill leaves the property where it is; Complete jumps to the end value (firing OnUpdate,
//   OnStepComplete and OnComplete unless told not to). Every ending runs OnKill last.
// - Handles are small values (manager slot + generation). Once a tween has ended every
//   operation on its handle does nothing and IsActive() is false; handles may outlive the
//   world safely.
// - Callbacks may create, kill or complete any tween, the running one included.
// - Eases: the default ease (Tweens::SetDefaultEase, OutQuad to begin with) applies when
//   none is set, except for punches and shakes, which run linearly in time (their
//   oscillation has its own shape). A curve ease maps the curve's key time range onto
//   the tween's duration.
// - Tweens inside a sequence are owned by it: they are not found by Kill(target) or ids,
//   and their handles' controls (pause, kill, complete) do nothing; control the sequence.
// - Without a world nothing is made: the error is logged and the handle is empty.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Ease.h"
#include "platform/math/Math.h"

namespace rs {

class RandomSource;
class Transform;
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
class Tween final : public TweenSetup<Tween> {};

/// Tweens and callbacks on one timeline, played as one tween. Tweens added to a
/// sequence belong to it (they must be new: not yet started, not in another sequence);
/// they may not loop forever, and their settings should be made before they are added
/// (the timeline places them by their length then). Killing or completing the sequence
/// acts on them. The timeline runs straight: a sequence's own ease is not used. A
/// sequence can be built until it starts (the step after it was made).
class Sequence final : public TweenSetup<Sequence> {
 public:
  /// Adds at the end of the timeline.
  Sequence Append(const TweenHandle& tween) const;
  /// Adds at the start time of the last added tween (plays alongside it).
  Sequence Join(const TweenHandle& tween) const;
  /// Adds at `time` seconds from the start of the sequence.
  Sequence Insert(float time, const TweenHandle& tween) const;
  /// Adds empty time at the end.
  Sequence AppendInterval(float seconds) const;
  /// Adds empty time at the start, moving everything later.
  Sequence PrependInterval(float seconds) const;
  /// Calls fn when the timeline reaches its current end.
  Sequence AppendCallback(std::function<void()> fn) const;
  /// Calls fn when the timeline reaches `time`.
  Sequence InsertCallback(float time, std::function<void()> fn) const;
};

/// Owns and advances every tween of a world: a pool of tween slots reused without
/// allocation in steady play. The world calls Update once a frame after the physics
/// step, and KillAll when it goes away.
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  /// Advances every running tween by dt game seconds (unscaledDt for tweens that
  /// ignore the time scale), in the order they were made.
  void Update(float dt, float unscaledDt);
  /// Ends every tween. Without callbacks by default: at world teardown the objects
  /// the callbacks would touch are gone already.
  void KillAll(bool withCallbacks = false);

  /// Kill/Complete of top-level tweens by target or id; returns how many.
  int Kill(const Object* target, bool complete = false);
  int KillId(int id, bool complete = false);
  int KillId(std::string_view id, bool complete = false);
  int Complete(const Object* target, bool withCallbacks = true);
  int CompleteId(int id, bool withCallbacks = true);
  int CompleteId(std::string_view id, bool withCallbacks = true);
  bool IsTweening(const Object* target) const;
  /// Active top-level tweens and sequences (paused ones included).
  int Count() const;

  /// Random source for shakes; nullptr (the default) uses the current world's.
  void SetRandomSource(RandomSource* random) { random_ = random; }

 private:
  friend class TweenHandle;
  friend class Sequence;
  friend class Tweens;
  using Hook = TweenHandle::Hook;
  struct Slot;
  struct Entry;
  struct Build;

  // Pool and handles.
  static TweenManager* ManagerOf(const TweenHandle& h);
  Slot& At(uint32_t index) const;
  Slot* Resolve(const TweenHandle& h) const;
  Slot& Allocate(bool topLevel);
  template <class H>
  H HandleOf(const Slot& s) const;
  void Release(Slot& s);
  void FlushReleases();
  void Prefetch(size_t i, size_t n) const;
  RandomSource& Random();

  // Stepping.
  static bool Same(const Slot& s, uint32_t generation);
  bool Fire(Slot& s, uint32_t generation, Hook hook);
  bool FireHook(Slot& s, uint32_t generation, Hook hook);
  bool LifetimeOk(const Slot& s) const;
  bool ChildrenAlive(const Slot& seq) const;
  void Step(Slot& s, float dt);
  void Advance(Slot& s, float dt);
  void StartSlot(Slot& s, bool withCallbacks);
  void Render(Slot& s, int loop, float position, bool withCallbacks);
  void Apply(Slot& s, float eased, float cycles);
  void Write(Slot& s, const Vector4& value);
  Vector4 Read(Slot& s);
  void BuildOscillation(Slot& s);
  float EvalEase(const Slot& s, float u) const;

  // Sequences.
  float FullDuration(const Slot& s) const;
  void SeqDuration(Slot& seq);
  void SeqGoto(Slot& seq, float time, bool withCallbacks);
  void SeqRewind(Slot& seq);
  void ChildGoto(Slot& child, float time, bool withCallbacks);

  // Endings.
  void Finish(Slot& s, bool withCallbacks);
  void KillSlot(Slot& s, bool withCallbacks);
  void CompleteSlot(Slot& s, bool withCallbacks);
  int EndWhere(const std::function<bool(const Slot&)>& match, bool complete, bool withCallbacks);
  int EndByTarget(const Object* target, bool complete, bool withCallbacks);
  size_t ActivePlace(const Slot& s) const;

  std::vector<std::unique_ptr<Slot[]>> blocks_;  // stable addresses: callbacks may add tweens
  uint32_t capacity_ = 0;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> active_;    // top-level slots in creation order
  std::vector<const Object*> activeTargets_;  // their targets, side by side (dense scans)
  std::vector<uint32_t> releases_;  // ended slots, recycled at the end of the step
  int aliveTop_ = 0;
  bool activeChanged_ = false;  // active_ holds ended or adopted slots
  RandomSource* random_ = nullptr;
  std::unique_ptr<RandomSource> ownRandom_;
  uint32_t registrySlot_ = 0;
  uint32_t serial_ = 0;
  int updating_ = 0;
};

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

  // ---- Control (top-level tweens and sequences; returns how many were affected) ----
  static int Kill(const Object* target, bool complete = false);
  static int Kill(const Transform& t, bool complete = false);
  static int KillId(int id, bool complete = false);
  static int KillId(std::string_view id, bool complete = false);
  static int Complete(const Object* target, bool withCallbacks = true);
  static int Complete(const Transform& t, bool withCallbacks = true);
  static int CompleteId(int id, bool withCallbacks = true);
  static int CompleteId(std::string_view id, bool withCallbacks = true);
  /// True when a tween of this target is active (paused ones included).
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
