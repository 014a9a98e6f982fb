#pragma once
// The tween manager: the pool of tween slots of one world, stepped once a frame.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/tween/TweenHandle.h"

namespace rs {

class Object;
class RandomSource;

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

  /// Kill/Complete by target reach every tween of the target: top-level ones and
  /// sequences (in the order they were made), then the tweens of the target inside
  /// sequences (in the order they were added), which end alone while their sequences
  /// play on. By id: top-level tweens and sequences only. Each returns how many ended.
  int Kill(const Object* target, bool complete = false);
  int KillId(int id, bool complete = false);
  int KillId(std::string_view id, bool complete = false);
  int Complete(const Object* target, bool withCallbacks = true);
  int CompleteId(int id, bool withCallbacks = true);
  int CompleteId(std::string_view id, bool withCallbacks = true);
  /// True when a tween of the target is active, inside a sequence or not.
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
  // A tween inside a sequence, for Kill/Complete by target.
  struct Nested {
    const Object* target;
    uint32_t index;
    uint32_t generation;  // the slot's while the tween lives (a newer one means it ended)
  };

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
  bool StepWithinLoop(Slot& s, float dt);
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
  void AddNested(const Slot& child);
  void RetargetNested(const Slot& child);
  const Slot* LiveNested(const Nested& n) const;
  void CompactNested();

  std::vector<std::unique_ptr<Slot[]>> blocks_;  // stable addresses: callbacks may add tweens
  uint32_t capacity_ = 0;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> active_;    // top-level slots in creation order
  std::vector<const Object*> activeTargets_;  // their targets, side by side (dense scans)
  std::vector<uint32_t> releases_;  // ended slots, recycled at the end of the step
  int aliveTop_ = 0;
  bool activeChanged_ = false;  // active_ holds ended or adopted slots
  std::vector<Nested> nested_;  // tweens added to sequences, in the order they were added
  bool nestedChanged_ = false;  // nested_ holds ended ones
  RandomSource* random_ = nullptr;
  std::unique_ptr<RandomSource> ownRandom_;
  uint32_t registrySlot_ = 0;
  uint32_t serial_ = 0;
  int updating_ = 0;
};

}  // namespace rs
