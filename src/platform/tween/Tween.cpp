/*
 * Moves transform properties and custom values over time, plays timelines of such motions and runs
 * delayed calls. The factory functions take a slot from the current scene graph's TweenManager and
 * return a small handle, through which chained settings find the slot again. Update steps the
 * listed top-level slots: lifetime check, delay, StartSlot, Advance, then Render, Apply and Write,
 * while a sequence moves its children through SeqGoto and ChildGoto. KillSlot ends a tween by
 * raising its generation, and a slot ended during a step is recycled only after it, so callbacks
 * can end or create tweens meanwhile.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"

namespace rs {

namespace {

// Read by Allocate when a slot is handed out, so a change reaches only tweens made afterwards.
Ease gDefaultEase = Ease::OutQuad;

// Live managers by slot; a handle names its manager by slot and serial so that it
// never follows a pointer to a manager that is gone.
struct RegistryEntry {
  TweenManager* manager = nullptr;
  uint32_t serial = 0;
};
std::vector<RegistryEntry>& Registry() {
  static std::vector<RegistryEntry> registry;
  return registry;
}
// Starts at 1 because ManagerOf reads serial 0 as a handle without a manager.
uint32_t gNextSerial = 1;

// A slot index splits into block and place by shift and mask: index 300 is block 1 (300 >> 8),
// place 44 (300 & 255). The block size must stay a power of two for that.
constexpr uint32_t kBlockShift = 8;
constexpr uint32_t kBlockSize = 1u << kBlockShift;
// In a timeline entry this means there is no child, so the entry is a callback.
constexpr uint32_t kNone = 0xffffffffu;
// Upper limit on the swings of one punch or shake, which bounds the key list BuildOscillation
// fills.
constexpr int kMaxOscillations = 1000;

enum class Kind : uint8_t { Property, Sequence, Call };
// What a property tween reads and writes.
enum class Prop : uint8_t { Position, LocalPosition, LocalScale, Rotation, LocalRotation, Custom, Value };
// Decides how StartSlot and DoFrom fix the two ends and how Apply turns progress into a value; a
// new entry has to be handled in all three.
enum class Motion : uint8_t {
  Lerp,
  Jump,
  Punch,
  Shake,
  Slerp,           // quaternion to quaternion, shortest way
  RotateFast,      // to Euler angles, shortest way
  RotateEuler,     // Euler angles as numbers
  RotateWorldAdd,  // angles added about the world axes
  RotateLocalAdd,  // angles added about the local axes
};
// Handles resolve only to Alive slots. An Ended slot keeps its contents until Release makes it
// Free again.
enum class State : uint8_t { Free, Alive, Ended };

// Values of every kind travel as four floats: x y z w, or r g b a, or a quaternion.
Vector4 V(float v) { return {v, 0, 0, 0}; }
Vector4 V(Vector2 v) { return {v.x, v.y, 0, 0}; }
Vector4 V(Vector3 v) { return {v.x, v.y, v.z, 0}; }
Vector4 V(Color c) { return {c.r, c.g, c.b, c.a}; }
Vector4 V(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Vector3 V3(const Vector4& v) { return {v.x, v.y, v.z}; }
Quaternion Q(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }

Vector4 Add(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Vector4 Sub(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
Vector4 Mul(const Vector4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
// Component numbers match the mask bits: 0 is x with bit 1, 3 is w with bit 8.
float& Comp(Vector4& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : i == 2 ? v.z : v.w; }
float Comp(const Vector4& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : i == 2 ? v.z : v.w; }
// Components of `over` where mask is set, of `base` elsewhere.
Vector4 Merge(const Vector4& base, const Vector4& over, uint8_t mask) {
  // With mask 2, base (1, 2, 3, 4) and over (9, 8, 7, 6) give (1, 8, 3, 4).
  Vector4 r = base;
  for (int i = 0; i < 4; ++i)
    if (mask & (1u << i)) Comp(r, i) = Comp(over, i);
  return r;
}

// Leaves fast and arrives slowly: 0.5 gives 0.75.
float OutQuadShape(float f) { return 1.0f - (1.0f - f) * (1.0f - f); }
// Slow at both ends: 0.25 gives about 0.15 and 0.5 gives 0.5.
float InOutSineShape(float f) { return -(std::cos(Mathf::PI * f) - 1.0f) * 0.5f; }

// Null, after one log line, when there is no scene graph or it has no tween system. The factories
// then return a default handle instead of failing.
TweenManager* CurrentManager() {
  if (!SceneGraph::HasCurrent()) {
    Log::Error("Tweens: no world exists; the tween is not made");
    return nullptr;
  }
  TweenManager* manager = SceneGraph::Current().system<TweenManager>();
  if (!manager) Log::Error("Tweens: the current scene graph runs no tweens; the tween is not made");
  return manager;
}

}  // namespace

// One step of a sequence's timeline: a tween (child) or a callback.
struct TweenManager::Entry {
  float time = 0;
  uint32_t child = kNone;
  std::function<void()> callback;
  // Set when the timeline passes the callback going forward and cleared when it comes back or
  // rewinds, so one crossing runs it once.
  bool fired = false;
};

struct TweenManager::Slot {
  // Hot part, read every step: the first three cache lines.
  uint32_t index = 0;
  // Raised at each ending and kept through recycling, so that an old handle does not match the
  // tween that uses the slot next.
  uint32_t generation = 1;
  State state = State::Free;
  Kind kind = Kind::Property;
  Prop prop = Prop::Value;
  Motion motion = Motion::Lerp;
  uint8_t mask = 0xf;      // components written
  uint8_t fullMask = 0xf;  // components the value type has
  uint8_t hookMask = 0;    // which hooks are set (saves touching the cold part)
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  // False once the tween has joined a sequence; the manager's loops then pass it over and the
  // sequence moves it.
  bool topLevel = true;
  bool paused = false;
  // Once set, the start value is fixed, and changes to the delay, to relative or to a timeline are
  // refused.
  bool started = false;
  bool ignoreTimeScale = false;
  bool useCurve = false;
  // Set while Finish runs, so that a callback asking for completion does not enter it again.
  bool finishing = false;
  float duration = 0;
  float delay = 0;
  float delayElapsed = 0;
  float position = 0;  // within the current loop
  float overshoot = kDefaultOvershoot;
  // -1 repeats forever; DoSetLoops turns 0 into 1.
  int loops = 1;
  // Counts from 0; its parity gives the direction of a yoyo loop.
  int loopIndex = 0;
  // The two ends of the motion and their difference, except for added rotations, where end and
  // change hold Euler angles.
  Vector4 start, end, change;
  Transform* transform = nullptr;
  // Lifetimes: the Refs keep the tokens allocated; the raw tokens are read every step
  // (and prefetched) without going through the objects.
  const LifeToken* ownerToken = nullptr;
  // Left null when the target is also the owner, since one test of the same token is enough.
  const LifeToken* targetToken = nullptr;
  const Object* targetPtr = nullptr;  // compared only, never followed (Kill by target)
  Ref<Object> owner;   // keeps `transform` valid
  Ref<Object> target;  // Kill(target) and lifetime
  std::function<void(const Vector4&)> set;
  // Warm part: starts, jumps, punches, sequences.
  bool relative = false;
  bool startFixed = false;  // start and end known before the start (From, plain values)
  bool hasIntId = false;
  bool hasStrId = false;
  bool fadeOut = true;
  // What the factory was given: a target value, an offset when relative is set, or angles to add.
  Vector4 param;
  float jumpPower = 0;
  int numJumps = 1;
  Vector4 strength;
  int vibrato = 10;
  float elasticity = 1;
  float randomness = 90;
  uint32_t parent = kNone;  // in a sequence
  float childTime = -1;     // time the child was last moved to; -1: not visited this loop
  float seqTime = 0;        // a sequence: where its timeline is
  // Start time of the tween inserted last, which Join reuses.
  float lastInsert = 0;
  std::vector<Entry> entries;  // a sequence's timeline, sorted by time
  std::vector<Vector4> keys;   // punch/shake swing targets (offsets from the start)
  // Cold part.
  std::function<Vector4()> get;
  std::function<void()> action;  // DelayedCall
  // Indexed by Hook; the bit of the same number in hookMask has to agree.
  std::function<void()> hooks[5];
  int intId = 0;
  std::string strId;
  AnimationCurve curve;
};

// Builders used by Tweens (nested: they may use the manager's private parts).
struct TweenManager::Build {
  // Also hands back the manager, which the builders need for recording the target and making the
  // handle. A null result has already been logged.
  static Slot* New(TweenManager*& m) {
    m = CurrentManager();
    return m ? &m->Allocate(true) : nullptr;
  }
  // Nothing is read from the transform yet: StartSlot takes the start value when the tween first
  // runs, after its delay.
  static Tween TransformTween(Transform& t, Prop prop, Motion motion, uint8_t mask, Vector4 param, float duration) {
    TweenManager* m;
    Slot* s = New(m);
    if (!s) return {};
    s->kind = Kind::Property;
    s->prop = prop;
    s->motion = motion;
    // A quaternion cannot be written axis by axis, so a rotation takes all four components and
    // ignores the caller's mask.
    const bool rotation = prop == Prop::Rotation || prop == Prop::LocalRotation;
    s->fullMask = rotation ? 0xf : 0x7;
    s->mask = rotation ? 0xf : mask;
    s->param = param;
    s->duration = Sanitize(duration);
    s->transform = &t;
    // The object's reference and token guard the raw transform pointer: LifetimeOk and Write test
    // the token before the transform is touched.
    s->owner = &t.gameObject();
    s->ownerToken = t.gameObject().lifeToken();
    s->target = &t.gameObject();
    s->targetPtr = &t.gameObject();  // its lifetime is the owner's: no second token
    // The new slot was appended last, so back() is its place in the target list. No other slot may
    // be made between New and this line.
    m->activeTargets_.back() = s->targetPtr;
    return m->HandleOf<Tween>(*s);
  }
  // Works through functions the caller supplies. Without a target there is no lifetime to watch,
  // so whatever those functions refer to must outlive the tween.
  static Tween Custom(Object* target, uint8_t fullMask, uint8_t mask, Motion motion, Vector4 param, float duration,
                      std::function<Vector4()> get, std::function<void(const Vector4&)> set) {
    TweenManager* m;
    Slot* s = New(m);
    if (!s) return {};
    s->kind = Kind::Property;
    s->prop = Prop::Custom;
    s->motion = motion;
    s->fullMask = fullMask;
    s->mask = mask;
    s->param = param;
    s->duration = Sanitize(duration);
    s->get = std::move(get);
    s->set = std::move(set);
    if (target) {
      s->target = target;
      s->targetPtr = target;
      s->targetToken = target->lifeToken();
      m->activeTargets_.back() = target;
    }
    return m->HandleOf<Tween>(*s);
  }
  // Both ends are known now, so startFixed keeps StartSlot from reading a value; it only works out
  // the difference.
  static Tween Value(uint8_t fullMask, Vector4 from, Vector4 to, float duration,
                     std::function<void(const Vector4&)> set) {
    TweenManager* m;
    Slot* s = New(m);
    if (!s) return {};
    s->kind = Kind::Property;
    s->prop = Prop::Value;
    s->motion = Motion::Lerp;
    s->fullMask = s->mask = fullMask;
    s->start = from;
    s->end = to;
    s->param = to;
    s->startFixed = true;
    s->duration = Sanitize(duration);
    s->set = std::move(set);
    return m->HandleOf<Tween>(*s);
  }
  // Extra settings for punches and shakes, added through the handle once the tween exists.
  // Elasticity is held to 0..1 and randomness to 0..180 degrees; StartSlot later builds the swings
  // from them.
  static void Oscillate(const Tween& h, Motion motion, Vector4 strength, int vibrato, float elasticity,
                        float randomness, bool fadeOut) {
    TweenManager* m = ManagerOf(h);
    Slot* s = m ? m->Resolve(h) : nullptr;
    if (!s) return;
    s->motion = motion;
    s->strength = strength;
    s->vibrato = std::max(0, vibrato);
    s->elasticity = Mathf::Clamp01(elasticity);
    s->randomness = Mathf::Clamp(randomness, 0.0f, 180.0f);
    s->fadeOut = fadeOut;
    s->ease = Ease::Linear;  // the swings have their own shape
  }
  static void SetJump(const Tween& h, float power, int numJumps) {
    TweenManager* m = ManagerOf(h);
    Slot* s = m ? m->Resolve(h) : nullptr;
    if (!s) return;
    s->jumpPower = power;
    // At least one hop, since Apply multiplies the progress by this count.
    s->numJumps = std::max(1, numJumps);
  }
  static Tween JumpTween(Transform& t, bool local, Vector3 to, float power, int numJumps, float d);
  static Tween RotateTween(Transform& t, bool local, Vector3 euler, float d, RotateMode mode);
  static Tween PunchTween(Transform& t, Prop prop, Vector3 punch, float d, int vibrato, float elasticity);
  static Tween ShakeTween(Transform& t, Prop prop, float d, Vector3 strength, int vibrato, float randomness,
                          bool fadeOut);
  // Negative, infinite and NaN times become 0. The loop in Advance and the timeline sums rely on
  // finite times that are not negative.
  static float Sanitize(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f; }
};

// ================================================================ manager

TweenManager::TweenManager() : ownRandom_(std::make_unique<RandomSource>()) {
  // Takes the first empty registry place or adds one. The place may have served an earlier
  // manager, and the fresh serial keeps that manager's handles from matching this one.
  auto& reg = Registry();
  uint32_t slot = 0;
  while (slot < reg.size() && reg[slot].manager) ++slot;
  if (slot == reg.size()) reg.emplace_back();
  registrySlot_ = slot;
  serial_ = gNextSerial++;
  reg[slot] = {this, serial_};
  // Room for 256 entries each, so the lists do not reallocate until there are more tweens than one
  // block holds.
  active_.reserve(kBlockSize);
  activeTargets_.reserve(kBlockSize);
  free_.reserve(kBlockSize);
  releases_.reserve(kBlockSize);
}

// Clears the serial as well, so the handles of this manager resolve to nothing from now on.
TweenManager::~TweenManager() { Registry()[registrySlot_] = {}; }

// Compares the serial as well as the place, so a handle that outlives its manager gives null even
// when a new manager has taken the place.
TweenManager* TweenManager::ManagerOf(const TweenHandle& h) {
  if (h.managerSerial_ == 0) return nullptr;
  auto& reg = Registry();
  if (h.managerSlot_ >= reg.size() || reg[h.managerSlot_].serial != h.managerSerial_) return nullptr;
  return reg[h.managerSlot_].manager;
}

// Blocks stay where they are when more are added, so a Slot reference remains good while callbacks
// create tweens.
TweenManager::Slot& TweenManager::At(uint32_t index) const {
  return blocks_[index >> kBlockShift][index & (kBlockSize - 1)];
}

// Null for an ended tween, even if its slot already serves another one, because the generations
// then differ. The index has meaning only in the manager that ManagerOf found for this handle.
TweenManager::Slot* TweenManager::Resolve(const TweenHandle& h) const {
  if (h.index_ >= capacity_) return nullptr;
  Slot& s = At(h.index_);
  return s.generation == h.generation_ && s.state == State::Alive ? &s : nullptr;
}

// Takes a slot from the free list, adding a block of 256 when the list is empty. A top-level slot
// also gets a place in both active lists, which must keep the same length and order.
TweenManager::Slot& TweenManager::Allocate(bool topLevel) {
  if (free_.empty()) {
    blocks_.push_back(std::make_unique<Slot[]>(kBlockSize));
    // Pushed from high to low so that the lowest index is popped first: the first tween gets slot
    // 0, and tweens made together lie together in memory.
    for (uint32_t i = kBlockSize; i-- > 0;) {
      blocks_.back()[i].index = capacity_ + i;
      free_.push_back(capacity_ + i);
    }
    capacity_ += kBlockSize;
  }
  Slot& s = At(free_.back());
  free_.pop_back();
  s.state = State::Alive;
  s.topLevel = topLevel;
  s.ease = gDefaultEase;
  if (topLevel) {
    active_.push_back(s.index);
    // The target is not known yet; the builders fill in this place.
    activeTargets_.push_back(nullptr);
    ++aliveTop_;
  }
  return s;
}

// Fills the fields through the base reference, so one body makes both Tween and Sequence handles.
template <class H>
H TweenManager::HandleOf(const Slot& s) const {
  H h;
  TweenHandle& b = h;
  b.managerSlot_ = registrySlot_;
  b.managerSerial_ = serial_;
  b.index_ = s.index;
  b.generation_ = s.generation;
  return h;
}

// Returns a slot and, through its timeline, its children to the free list. Children are reached
// only this way, because KillSlot queues top-level slots alone.
void TweenManager::Release(Slot& s) {
  for (Entry& e : s.entries)
    if (e.child != kNone) Release(At(e.child));
  // Back to a fresh slot, keeping the vectors' storage for the next tween.
  Slot fresh;
  fresh.index = s.index;
  // Already raised by KillSlot; going back to 1 would let old handles match again.
  fresh.generation = s.generation;
  // Emptied before the swaps, so the fresh slot inherits capacity but no contents.
  s.entries.clear();
  s.keys.clear();
  s.curve.Clear();
  s.strId.clear();
  fresh.entries.swap(s.entries);
  fresh.keys.swap(s.keys);
  fresh.curve = std::move(s.curve);
  fresh.strId.swap(s.strId);
  s = std::move(fresh);  // drops the callbacks and the references
  // Listed as free only after the reset, because destroying a callback can run code that asks for
  // a slot.
  free_.push_back(s.index);
}

// Runs at the end of Update and from KillAll outside a step; a tween killed on its own between
// steps keeps its slot until then.
void TweenManager::FlushReleases() {
  // Callbacks of released tweens may end more tweens: index loop.
  for (size_t i = 0; i < releases_.size(); ++i) Release(At(releases_[i]));
  releases_.clear();
}

void TweenManager::Prefetch(size_t i, size_t n) const {
  // The step is bound by memory, not arithmetic: ask for the slots a little ahead, and
  // for the lifetime tokens and transforms of the ones nearer (their slots have arrived).
  constexpr size_t kSlotsAhead = 12;
  // At step i this reaches slot i + 6, whose own memory was asked for six steps earlier.
  // Prefetching is only a hint and does not change results.
  constexpr size_t kPartsAhead = 6;
  if (i + kSlotsAhead < n) {
    const char* p = reinterpret_cast<const char*>(&At(active_[i + kSlotsAhead]));
    __builtin_prefetch(p);
    __builtin_prefetch(p + 64);
    __builtin_prefetch(p + 128);
  }
  if (i + kPartsAhead < n) {
    const Slot& a = At(active_[i + kPartsAhead]);
    if (a.ownerToken) __builtin_prefetch(a.ownerToken);
    if (a.targetToken) __builtin_prefetch(a.targetToken);
    // The 1 asks for the memory for writing, as the tween is about to change the transform.
    if (a.transform) __builtin_prefetch(a.transform, 1);
  }
}

// The two active lists share positions, so the result also indexes activeTargets_.
size_t TweenManager::ActivePlace(const Slot& s) const {
  // Targets are set just after creation: search from the newest.
  for (size_t i = active_.size(); i-- > 0;)
    if (active_[i] == s.index) return i;
  return 0;  // not reached: a live top-level slot is always listed
}

// A source set on the manager wins, then the scene graph's, then the manager's own.
RandomSource& TweenManager::Random() {
  if (random_) return *random_;
  if (SceneGraph::HasCurrent()) return SceneGraph::Current().random();
  return *ownRandom_;
}

// Steps the listed tweens, drops those that left, then recycles slots. The order matters: a slot
// recycled while still listed could be handed out again and stand in the list twice.
void TweenManager::Update(float dt, float unscaledDt) {
  if (updating_) return;  // from a callback: the running step goes on
  ++updating_;
  // A negative or non-finite time counts as no time, so tweens hold still instead of running
  // backwards.
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  if (!std::isfinite(unscaledDt) || unscaledDt < 0) unscaledDt = 0;
  // Tweens made by callbacks during this step are appended and wait for the next one.
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    Prefetch(i, n);
    Slot& s = At(active_[i]);
    // Ended by an earlier callback, or moved into a sequence, since it was listed.
    if (s.state != State::Alive || !s.topLevel) continue;
    if (s.paused) {
      // A paused tween still ends when its object dies; otherwise it would stay listed until
      // someone killed it.
      if (!LifetimeOk(s)) KillSlot(s, true);
      continue;
    }
    Step(s, s.ignoreTimeScale ? unscaledDt : dt);
  }
  if (activeChanged_) {
    // Only when something left: a second pass over every slot costs as much as the step.
    activeChanged_ = false;
    size_t w = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
      const Slot& s = At(active_[i]);
      if (s.state == State::Alive && s.topLevel) {
        // Both lists are packed together and keep their order, including tweens appended during
        // this step.
        active_[w] = active_[i];
        activeTargets_[w++] = activeTargets_[i];
      }
    }
    active_.resize(w);
    activeTargets_.resize(w);
  }
  FlushReleases();
  --updating_;
}

// The list's size is read again on each pass, so tweens created by a Kill hook are ended as well.
void TweenManager::KillAll(bool withCallbacks) {
  for (size_t i = 0; i < active_.size(); ++i) {
    Slot& s = At(active_[i]);
    if (s.state == State::Alive && s.topLevel) KillSlot(s, withCallbacks);
  }
  // During a step the lists are still being walked, so the clearing is left to the end of Update.
  if (!updating_) {
    active_.clear();
    activeTargets_.clear();
    activeChanged_ = false;
    FlushReleases();
  }
}

// A sequence counts as one and its children not at all, since Insert takes them off this number.
int TweenManager::Count() const { return aliveTop_; }

// Paused and delayed tweens count. Tweens inside a sequence do not, even when they move this
// target.
bool TweenManager::IsTweening(const Object* target) const {
  if (!target) return false;
  for (size_t i = 0; i < active_.size(); ++i) {
    if (activeTargets_[i] != target) continue;
    // The target list keeps entries of ended and nested slots until the next packing, so a match
    // is confirmed on the slot itself.
    const Slot& s = At(active_[i]);
    if (s.state == State::Alive && s.topLevel && s.targetPtr == target && LifetimeOk(s)) return true;
  }
  return false;
}

int TweenManager::Kill(const Object* target, bool complete) {
  // Null has to stop here, as it would match the tweens that have no target.
  if (!target) return 0;
  return EndByTarget(target, complete, true);
}
int TweenManager::KillId(int id, bool complete) {
  // The flag is needed because an unset id is 0, and KillId(0) would otherwise end tweens that
  // were given no id.
  return EndWhere([id](const Slot& s) { return s.hasIntId && s.intId == id; }, complete, true);
}
int TweenManager::KillId(std::string_view id, bool complete) {
  // Text and number ids are kept apart, and one tween can carry both.
  return EndWhere([id](const Slot& s) { return s.hasStrId && s.strId == id; }, complete, true);
}
// With withCallbacks false the end value is still written and the Kill hook still runs; the other
// hooks are held back.
int TweenManager::Complete(const Object* target, bool withCallbacks) {
  if (!target) return 0;
  return EndByTarget(target, true, withCallbacks);
}
int TweenManager::CompleteId(int id, bool withCallbacks) {
  return EndWhere([id](const Slot& s) { return s.hasIntId && s.intId == id; }, true, withCallbacks);
}
int TweenManager::CompleteId(std::string_view id, bool withCallbacks) {
  return EndWhere([id](const Slot& s) { return s.hasStrId && s.strId == id; }, true, withCallbacks);
}

// Returns how many matching tweens were told to end. Tweens created by their callbacks lie beyond
// n and are left alone.
int TweenManager::EndByTarget(const Object* target, bool complete, bool withCallbacks) {
  int count = 0;
  // A dense scan of the targets: games ask this before most animations.
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    if (activeTargets_[i] != target) continue;
    Slot& s = At(active_[i]);
    if (s.state != State::Alive || !s.topLevel || s.targetPtr != target || !LifetimeOk(s)) continue;
    ++count;
    if (complete) CompleteSlot(s, withCallbacks);
    else KillSlot(s, true);
  }
  return count;
}

// Used for ids. It visits each slot to run the test, whereas EndByTarget filters on the packed
// target list first.
int TweenManager::EndWhere(const std::function<bool(const Slot&)>& match, bool complete, bool withCallbacks) {
  int count = 0;
  // Index loop over the tweens alive now: callbacks may append more.
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    Slot& s = At(active_[i]);
    if (s.state != State::Alive || !s.topLevel || !match(s)) continue;
    ++count;
    if (complete) CompleteSlot(s, withCallbacks);
    else KillSlot(s, true);
  }
  return count;
}

// ================================================================ stepping

inline bool TweenManager::Same(const Slot& s, uint32_t generation) {
  // True while the slot still holds the tween whose generation the caller noted; a callback may
  // have ended it since.
  return s.generation == generation && s.state == State::Alive;
}

// Runs the hook if one is set and tells whether the tween survived. After a false result the
// caller must leave the slot alone.
inline bool TweenManager::Fire(Slot& s, uint32_t generation, Hook hook) {
  // Most tweens set few hooks: answer those without a call.
  if (!(s.hookMask & (1u << static_cast<int>(hook)))) return Same(s, generation);
  return FireHook(s, generation, hook);
}

bool TweenManager::FireHook(Slot& s, uint32_t generation, Hook hook) {
  if (!Same(s, generation)) return false;
  auto& fn = s.hooks[static_cast<int>(hook)];
  if (fn) {
    // Moved out while it runs, so that the callback may replace it (or end the tween).
    std::function<void()> run = std::move(fn);
    // A moved-from std::function may hold anything, so it is emptied outright for the test below.
    fn = nullptr;
    run();
    // Put back unless the callback set a new one or cleared it.
    if (!fn && (s.hookMask & (1u << static_cast<int>(hook)))) fn = std::move(run);
  }
  return Same(s, generation);
}

// Reads tokens instead of the objects, which may be gone. For a sequence the children count too:
// one dead object ends the whole timeline.
inline bool TweenManager::LifetimeOk(const Slot& s) const {
  if (s.ownerToken && !s.ownerToken->alive) return false;
  if (s.targetToken && !s.targetToken->alive) return false;
  return s.kind != Kind::Sequence || ChildrenAlive(s);
}

// Calls back into LifetimeOk, so nested sequences are covered at any depth.
bool TweenManager::ChildrenAlive(const Slot& seq) const {
  for (const Entry& e : seq.entries)
    if (e.child != kNone && !LifetimeOk(At(e.child))) return false;
  return true;
}

void TweenManager::Step(Slot& s, float dt) {
  const uint32_t gen = s.generation;
  if (!LifetimeOk(s)) {
    KillSlot(s, true);
    return;
  }
  if (!s.started) {
    if (s.delayElapsed < s.delay) {
      s.delayElapsed += dt;
      if (s.delayElapsed < s.delay) return;
      // Time beyond the delay goes into the motion: delay 0.5, elapsed 0.4 and a step of 0.3 leave
      // 0.2. Without this the tween would lag by part of a frame.
      dt = s.delayElapsed - s.delay;
      s.delayElapsed = s.delay;
    }
    StartSlot(s, true);
    // The Start hook may have ended the tween.
    if (!Same(s, gen)) return;
  }
  Advance(s, dt);
}

// Moves within a loop and across loop ends. With duration 1, 3 loops, position 0.8 and a step of
// 0.5, loop 0 is shown at 1.0, Update and StepComplete fire, and then loop 1 is shown at 0.3.
void TweenManager::Advance(Slot& s, float dt) {
  const uint32_t gen = s.generation;
  const bool infinite = s.loops < 0;
  s.position += dt;
  for (;;) {
    if (s.position < s.duration) {
      Render(s, s.loopIndex, s.position, true);
      Fire(s, gen, Hook::Update);
      return;
    }
    // A zero duration ends here even with endless loops; otherwise the code below would go on
    // subtracting 0.
    const bool last = s.duration <= 0 || (!infinite && s.loopIndex + 1 >= s.loops);
    if (last) {
      s.position = s.duration;
      Finish(s, true);
      return;
    }
    // The end of the loop is shown before moving on, so a long step does not skip its last value.
    Render(s, s.loopIndex, s.duration, true);
    if (!Fire(s, gen, Hook::Update) || !Fire(s, gen, Hook::StepComplete)) return;
    s.position -= s.duration;
    ++s.loopIndex;
    if (s.kind == Kind::Sequence) {
      // A yoyo timeline turns round where it stands; the other loop types put the children back
      // first.
      if (s.loopType != LoopType::Yoyo) SeqRewind(s);
    } else if (s.position >= 2 * s.duration) {
      // A long hitch spanning many loops: skip the whole ones (yoyo keeps its parity).
      int skip = static_cast<int>(s.position / s.duration) - 1;
      // With position 5.4 and duration 1, skip is 4 and 1.4 remains, enough to end one more loop
      // in the normal way. Skipped loops fire no hooks, which is why sequences, with callbacks on
      // their timeline, do not come here.
      if (!infinite) skip = std::min(skip, s.loops - 1 - s.loopIndex);
      // Dropping the lowest bit makes the count even, so the direction stays as it was.
      if (s.loopType == LoopType::Yoyo) skip &= ~1;
      if (skip > 0) {
        s.loopIndex += skip;
        s.position -= static_cast<float>(skip) * s.duration;
      }
    }
  }
}

// A Custom tween without a getter starts from zero, and a Value tween has no source but its own
// start.
Vector4 TweenManager::Read(Slot& s) {
  switch (s.prop) {
    case Prop::Position: return V(s.transform->position());
    case Prop::LocalPosition: return V(s.transform->localPosition());
    case Prop::LocalScale: return V(s.transform->localScale());
    case Prop::Rotation: return V(s.transform->rotation());
    case Prop::LocalRotation: return V(s.transform->localRotation());
    case Prop::Custom: return s.get ? s.get() : Vector4{};
    case Prop::Value: return s.start;
  }
  return {};
}

inline void TweenManager::Write(Slot& s, const Vector4& value) {
  // A callback earlier in this step may have destroyed the target.
  if ((s.ownerToken && !s.ownerToken->alive) || (s.targetToken && !s.targetToken->alive)) return;
  // When all components are tweened the value goes out as it is. Otherwise the rest are read live,
  // which lets MoveX and MoveY run on one transform at the same time.
  const bool full = (s.mask & s.fullMask) == s.fullMask;
  switch (s.prop) {
    case Prop::Position:
      s.transform->SetPosition(V3(full ? value : Merge(V(s.transform->position()), value, s.mask)));
      break;
    case Prop::LocalPosition:
      s.transform->SetLocalPosition(V3(full ? value : Merge(V(s.transform->localPosition()), value, s.mask)));
      break;
    case Prop::LocalScale:
      s.transform->SetLocalScale(V3(full ? value : Merge(V(s.transform->localScale()), value, s.mask)));
      break;
    // Rotations have all four mask bits set, so there is nothing to merge.
    case Prop::Rotation: s.transform->SetRotation(Q(value)); break;
    case Prop::LocalRotation: s.transform->SetLocalRotation(Q(value)); break;
    case Prop::Custom:
      // Without a getter there is nothing to merge with, and the whole value goes out.
      if (s.set) s.set(full || !s.get ? value : Merge(s.get(), value, s.mask));
      break;
    case Prop::Value:
      if (s.set) s.set(value);
      break;
  }
}

// Runs once, when the delay is over or the tween is completed early, and fixes start, end and
// change from the value of that moment. A tween later in a sequence therefore begins where the
// earlier ones left the object.
void TweenManager::StartSlot(Slot& s, bool withCallbacks) {
  const uint32_t gen = s.generation;
  s.started = true;
  if (s.kind == Kind::Sequence) {
    SeqDuration(s);
  } else if (s.kind == Kind::Property && !s.startFixed) {
    const Vector4 cur = Read(s);
    switch (s.motion) {
      case Motion::Lerp:
      case Motion::Jump:
        s.start = cur;
        // From (5, 1, 2), MoveY to 3 gives the end (5, 3, 2). Relative, it gives (5, 4, 2), as
        // param is 0 on the other axes.
        s.end = s.relative ? Add(cur, s.param) : Merge(cur, s.param, s.mask);
        break;
      case Motion::Slerp:
        s.start = cur;
        s.end = s.relative ? V(Q(cur) * Q(s.param)) : s.param;
        break;
      case Motion::RotateFast: {
        const Vector3 euler = s.relative ? Q(cur).EulerAngles() + V3(s.param) : V3(s.param);
        s.start = cur;
        // As a quaternion the target loses whole turns: 370 degrees ends like 10.
        s.end = V(Quaternion::Euler(euler));
        break;
      }
      case Motion::RotateEuler: {
        const Vector3 from = Q(cur).EulerAngles();
        // Both ends stay plain angles, so going from 10 to 370 is a full turn.
        s.start = V(from);
        s.end = V(s.relative ? from + V3(s.param) : V3(s.param));
        break;
      }
      case Motion::RotateWorldAdd:
      case Motion::RotateLocalAdd:
        s.start = cur;
        // Not an orientation: param holds the angles to add, and Apply works from change.
        s.end = s.param;
        break;
      case Motion::Punch:
      case Motion::Shake:
        s.start = cur;
        s.end = cur;
        // The swings are built once per tween, so later loops repeat the same ones.
        BuildOscillation(s);
        break;
    }
  }
  if (s.kind == Kind::Property) {
    const bool add = s.motion == Motion::RotateWorldAdd || s.motion == Motion::RotateLocalAdd;
    // For added rotations, end minus start would mix angles with a quaternion.
    s.change = add ? s.param : Sub(s.end, s.start);
  }
  // Fired last, so a Start hook that moves the object no longer shifts the start value.
  if (withCallbacks) Fire(s, gen, Hook::Start);
}

// Fills keys with the offsets the value swings through, one per swing. Vibrato is swings per
// second: 10 over 0.5 seconds gives 5 keys.
void TweenManager::BuildOscillation(Slot& s) {
  const float swings = std::round(static_cast<float>(s.vibrato) * s.duration);
  // Two is the least, one key out and one home; it also keeps the divisor n - 1 from being 0.
  const int n = std::clamp(static_cast<int>(swings), 2, kMaxOscillations);
  s.keys.resize(static_cast<size_t>(n));
  const bool rotation = s.prop == Prop::Rotation || s.prop == Prop::LocalRotation;
  // Rotation offsets are Euler angles, so only x, y and z apply although the slot's mask has four
  // bits.
  const uint8_t mask = rotation ? 0x7 : s.mask;
  if (s.motion == Motion::Punch) {
    // Out to the full punch, then swings of falling size, alternately past the start
    // (scaled by elasticity) and back on its side, and finally the start itself.
    for (int k = 0; k < n; ++k) {
      const float amp = 1.0f - static_cast<float>(k) / static_cast<float>(n - 1);
      const float side = (k % 2 == 0) ? 1.0f : -s.elasticity;
      // Strength 10, elasticity 0.5 and 5 keys give 10, -3.75, 5, -1.25, 0.
      s.keys[k] = k == n - 1 ? Vector4{} : Mul(s.strength, amp * side);
    }
    return;
  }
  // Shake: each swing heads back roughly the way it came, straying by up to `randomness`
  // degrees, within the axes that have a strength.
  int axes[4];
  int dims = 0;
  for (int i = 0; i < 4; ++i)
    if ((mask & (1u << i)) && Comp(s.strength, i) != 0.0f) axes[dims++] = i;
  // The array dir below has room for three directions.
  dims = std::min(dims, 3);
  RandomSource& rnd = Random();
  const float r = s.randomness;
  float d1 = 1;
  float angle = 0;
  Vector3 d3{1, 0, 0};
  for (int k = 0; k < n; ++k) {
    Vector4 off{};
    // The last key stays zero, which brings the value home.
    if (k < n - 1 && dims > 0) {
      float dir[3] = {0, 0, 0};
      if (dims == 1) {
        // One axis can only change sign. With randomness 90 the cosine lies between 0 and 1, so
        // the swings alternate sides with varying strength.
        if (k == 0) d1 = rnd.Value() < 0.5f ? -1.0f : 1.0f;
        else d1 = (d1 < 0 ? 1.0f : -1.0f) * std::cos(rnd.Range(-r, r) * Mathf::Deg2Rad);
        dir[0] = d1;
      } else if (dims == 2) {
        // Half a turn from the last direction, give or take r: from 30 degrees with r at 90, the
        // next lies between 120 and 300.
        angle = k == 0 ? rnd.Range(0.0f, 360.0f) : angle + 180.0f + rnd.Range(-r, r);
        dir[0] = std::cos(angle * Mathf::Deg2Rad);
        dir[1] = std::sin(angle * Mathf::Deg2Rad);
      } else {
        if (k == 0) {
          d3 = rnd.InsideUnitSphere().Normalized();
          // A unit vector has squared length 1, so a result below half means the draw gave no
          // direction.
          if (d3.SqrMagnitude() < 0.5f) d3 = {1, 0, 0};
        } else {
          const Vector3 back = -d3;
          // An axis at right angles to the way back; turning about it by up to r tilts the swing
          // off its straight return.
          Vector3 axis = Vector3::Cross(back, rnd.InsideUnitSphere()).Normalized();
          // A draw that lies along the way back gives no usable cross product, so a fixed vector
          // takes its place.
          if (axis.SqrMagnitude() < 0.5f) axis = Vector3::Cross(back, Vector3{0.36f, 0.48f, 0.8f}).Normalized();
          d3 = (Quaternion::AngleAxis(rnd.Range(-r, r), axis) * back).Normalized();
        }
        dir[0] = d3.x;
        dir[1] = d3.y;
        dir[2] = d3.z;
      }
      // With 5 keys the swings fade as 1, 0.75, 0.5, 0.25.
      const float amp = s.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(n - 1) : 1.0f;
      // Directions are packed, and axes maps them to the real components, so a strength of (0, 2,
      // 0) shakes y alone.
      for (int a = 0; a < dims; ++a) Comp(off, axes[a]) = Comp(s.strength, axes[a]) * dir[a] * amp;
    }
    s.keys[k] = off;
  }
}

inline float TweenManager::EvalEase(const Slot& s, float u) const {
  if (s.useCurve) {
    // An empty curve has no span to read, so progress stays linear.
    if (s.curve.empty()) return u;
    const float t0 = s.curve.startTime();
    // Progress is stretched over the curve's own time span: with keys from 2 to 4, a progress of
    // 0.25 reads the curve at 2.5.
    return s.curve.Evaluate(t0 + u * (s.curve.endTime() - t0));
  }
  return EaseValue(s.ease, u, s.overshoot);
}

// Shows a slot at a position within a loop. It leaves the slot's own loopIndex and position alone;
// callers keep those up to date.
inline void TweenManager::Render(Slot& s, int loop, float position, bool withCallbacks) {
  const bool backward = s.loopType == LoopType::Yoyo && (loop % 2) == 1;
  if (s.kind == Kind::Sequence) {
    SeqGoto(s, backward ? s.duration - position : position, withCallbacks);
    return;
  }
  if (s.kind != Kind::Property) return;
  // A zero duration counts as arrived.
  float u = s.duration > 0 ? position / s.duration : 1.0f;
  // Mirrored before easing, so the way back retraces the way out: 0.25 is read as 0.75.
  if (backward) u = 1.0f - u;
  // Each earlier incremental loop adds one whole change to the value.
  const float cycles = s.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
  Apply(s, EvalEase(s, u), cycles);
}

// Writes the value for eased progress e, which may leave 0..1 with an overshooting ease or curve.
// cycles is the number of whole changes to add.
void TweenManager::Apply(Slot& s, float e, float cycles) {
  // Start + change × progress, landing exactly on the ends.
  auto lerp = [&]() -> Vector4 {
    // The ends are returned as stored, because start + change can miss the end by rounding.
    if (cycles == 0 && e == 1.0f) return s.end;
    if (cycles == 0 && e == 0.0f) return s.start;
    // Start 0, change 2, three loops behind and e at 0.5 give 7.
    return Add(s.start, Mul(s.change, cycles + e));
  };
  const bool rotation = s.prop == Prop::Rotation || s.prop == Prop::LocalRotation;
  switch (s.motion) {
    case Motion::Lerp: Write(s, lerp()); return;
    case Motion::Jump: {
      Vector4 v = lerp();
      // Outside this range an overshooting ease would begin another hop past the end.
      if (e > 0.0f && e < 1.0f) {
        // Each hop is a parabola over its share of the progress, peaking at jumpPower.
        float f = e * static_cast<float>(s.numJumps);
        // With 2 jumps, e at 0.25 makes f 0.5, the top of the first hop, where 4 * f * (1 - f) is
        // 1.
        f -= std::floor(f);
        v.y += s.jumpPower * 4.0f * f * (1.0f - f);
      }
      Write(s, v);
      return;
    }
    case Motion::Punch:
    case Motion::Shake: {
      const float u = Mathf::Clamp01(e);
      // A finished swing rests exactly on the start value.
      if (u >= 1.0f || s.keys.empty()) {
        Write(s, s.start);
        return;
      }
      const int n = static_cast<int>(s.keys.size());
      const float x = u * static_cast<float>(n);
      // The whole part picks the swing and f the place in it: progress 0.5 with 5 keys gives x
      // 2.5, halfway from key 1 to key 2. The min covers a product that rounds up to n.
      const int i = std::min(static_cast<int>(x), n - 1);
      const float f = x - static_cast<float>(i);
      const Vector4 from = i == 0 ? Vector4{} : s.keys[i - 1];
      const Vector4& to = s.keys[i];
      // The first swing leaves fast; the others turn smoothly at each end.
      const float shaped = i == 0 ? OutQuadShape(f) : InOutSineShape(f);
      const Vector4 off = Add(from, Mul(Sub(to, from), shaped));
      // A rotation offset turns the object about its own axes, as it stands to the right of the
      // start.
      if (rotation) Write(s, V(Q(s.start) * Quaternion::Euler(V3(off))));
      else Write(s, Add(s.start, off));
      return;
    }
    case Motion::Slerp:
    case Motion::RotateFast:
      // The ends are written as stored. In between, the unclamped form lets an overshooting ease
      // turn past the target.
      if (e == 1.0f) Write(s, s.end);
      else if (e == 0.0f) Write(s, s.start);
      else Write(s, V(Quaternion::SlerpUnclamped(Q(s.start), Q(s.end), e)));
      return;
    // Angles are interpolated as numbers and only then made a rotation, so turns beyond 360
    // degrees are carried out.
    case Motion::RotateEuler: Write(s, V(Quaternion::Euler(V3(lerp())))); return;
    case Motion::RotateWorldAdd: {
      if (cycles == 0 && e == 0.0f) { Write(s, s.start); return; }
      // On the left the added turn acts about the world axes. The angles are scaled before the
      // conversion, so a 360 degree turn passes through 180 at e 0.5 instead of standing still.
      Write(s, V(Quaternion::Euler(V3(Mul(s.change, cycles + e))) * Q(s.start)));
      return;
    }
    case Motion::RotateLocalAdd: {
      if (cycles == 0 && e == 0.0f) { Write(s, s.start); return; }
      // On the right the same turn acts about the object's own axes.
      Write(s, V(Q(s.start) * Quaternion::Euler(V3(Mul(s.change, cycles + e)))));
      return;
    }
  }
}

// ================================================================ sequences

float TweenManager::FullDuration(const Slot& s) const {
  // Delay 0.5, duration 2 and 3 loops give 6.5.
  return s.delay + s.duration * static_cast<float>(std::max(1, s.loops));
}

void TweenManager::SeqDuration(Slot& seq) {
  // Settings of the tweens inside may have changed since they were added.
  float d = seq.duration;
  for (Entry& e : seq.entries) {
    if (e.child == kNone) {
      d = std::max(d, e.time);
      continue;
    }
    Slot& c = At(e.child);
    // Inner sequences come first, since their length feeds FullDuration.
    if (c.kind == Kind::Sequence) SeqDuration(c);
    d = std::max(d, e.time + FullDuration(c));
  }
  // The length only grows here, which keeps intervals at the end that have no entry of their own.
  seq.duration = d;
}

// Moves the timeline from seqTime to time and takes the affected children and callbacks along.
// Callers pass timeline time, with yoyo already mirrored.
void TweenManager::SeqGoto(Slot& seq, float time, bool withCallbacks) {
  const uint32_t gen = seq.generation;
  const float from = seq.seqTime;
  seq.seqTime = time;
  const size_t n = seq.entries.size();
  // Going forward, entries run in time order, so of two tweens on one property the later has the
  // last word.
  if (time >= from) {
    for (size_t i = 0; i < n; ++i) {
      Entry& e = seq.entries[i];
      if (time < e.time) continue;
      if (e.child != kNone) {
        Slot& c = At(e.child);
        // Held at the child's full length: a child at 1 lasting 2 is given 2 when the timeline is
        // at 4.
        const float ct = std::min(time - e.time, FullDuration(c));
        // A finished child is not moved again, so it does not overwrite what a later tween has
        // written.
        if (ct != c.childTime) ChildGoto(c, ct, withCallbacks);
      } else if (!e.fired) {
        // Marked before the call, so a callback that moves the timeline further does not run a
        // second time.
        e.fired = true;
        if (withCallbacks && e.callback) e.callback();
      }
      // A child's hook or the callback may have ended the sequence.
      if (!Same(seq, gen)) return;
    }
  } else {
    // Backwards (yoyo): latest first, so that the earliest tween of a property has the last word.
    for (size_t i = n; i-- > 0;) {
      Entry& e = seq.entries[i];
      if (e.child != kNone) {
        Slot& c = At(e.child);
        // Not reached in this loop, so there is nothing to take back.
        if (c.childTime < 0) continue;
        const float ct = Mathf::Clamp(time - e.time, 0.0f, FullDuration(c));
        if (ct != c.childTime) ChildGoto(c, ct, withCallbacks);
      } else if (e.fired && time < e.time) {
        // Made ready for the next forward pass; the callback also runs on this backward crossing.
        e.fired = false;
        if (withCallbacks && e.callback) e.callback();
      }
      if (!Same(seq, gen)) return;
    }
  }
}

// Puts the timeline back to 0 without callbacks. It goes from last to first, so that the earliest
// tween of a property writes its start value last.
void TweenManager::SeqRewind(Slot& seq) {
  for (size_t i = seq.entries.size(); i-- > 0;) {
    Entry& e = seq.entries[i];
    if (e.child == kNone) {
      e.fired = false;
      continue;
    }
    Slot& c = At(e.child);
    if (c.childTime < 0) continue;
    // The flag stays set afterwards, so the start values taken in the first loop serve the later
    // ones too.
    if (c.started) {
      if (c.kind == Kind::Sequence) SeqRewind(c);
      else Render(c, 0, 0, false);
    }
    // Marks the child as not visited, so the next pass moves it even at time 0.
    c.childTime = -1;
    c.loopIndex = 0;
    c.position = 0;
  }
  seq.seqTime = 0;
}

// Puts a child at ct seconds on its own clock, delay included, and fires its hooks. It takes the
// place of Step and Advance for tweens in a sequence and can also go backwards.
void TweenManager::ChildGoto(Slot& c, float ct, bool withCallbacks) {
  const uint32_t gen = c.generation;
  const float prev = c.childTime;
  const int prevLoop = c.loopIndex;
  c.childTime = ct;
  const float t = ct - c.delay;
  if (t < 0) {
    // Back inside its delay: show the start.
    if (c.started) {
      if (c.kind == Kind::Sequence) SeqGoto(c, 0, withCallbacks);
      else Render(c, 0, 0, withCallbacks);
      c.loopIndex = 0;
      c.position = 0;
    }
    return;
  }
  if (!c.started) {
    StartSlot(c, withCallbacks);
    if (!Same(c, gen)) return;
  }
  const int loops = std::max(1, c.loops);
  // Without a duration the child is shown at the end of its last loop.
  int k = loops - 1;
  float pos = c.duration;
  if (c.duration > 0) {
    // With duration 1 and 3 loops, t 2.3 is loop 2 at 0.3, and t 3 is held in loop 2 at 1.0
    // instead of opening a fourth loop.
    k = std::min(static_cast<int>(t / c.duration), loops - 1);
    pos = std::min(t - static_cast<float>(k) * c.duration, c.duration);
  }
  if (c.kind == Kind::Sequence && k != prevLoop) {
    // Crossing loops of a looping sequence inside a sequence.
    const bool yoyo = c.loopType == LoopType::Yoyo;
    // In an odd yoyo loop the inner timeline runs from its end to 0.
    auto seqTimeOf = [&](int loop, float p) { return yoyo && (loop % 2) == 1 ? c.duration - p : p; };
    const int step = k > prevLoop ? 1 : -1;
    for (int L = prevLoop; L != k; L += step) {
      // Each loop left behind is played to its far end, so the children and callbacks near that
      // end are not missed.
      SeqGoto(c, seqTimeOf(L, step > 0 ? c.duration : 0.0f), withCallbacks);
      if (!Same(c, gen)) return;
      if (!yoyo) {
        SeqRewind(c);
        // Going back, the previous loop must stand at its end before it can be played backwards;
        // this is done without callbacks.
        if (step < 0) SeqGoto(c, c.duration, false);
      }
    }
  }
  c.loopIndex = k;
  c.position = pos;
  Render(c, k, pos, withCallbacks);
  if (!Same(c, gen) || !withCallbacks) return;
  if (!Fire(c, gen, Hook::Update)) return;
  // Moving backwards fires Update alone.
  if (ct > prev) {
    const float full = FullDuration(c);
    // Reaching the full length fires Complete once per forward pass. Since prev is -1 before the
    // first visit, even a child of length 0 reaches it.
    if (ct >= full && prev < full) {
      if (Fire(c, gen, Hook::StepComplete)) Fire(c, gen, Hook::Complete);
    } else if (k > prevLoop) {
      // Crossing several loops in one move fires StepComplete once.
      Fire(c, gen, Hook::StepComplete);
    }
  }
}

// ================================================================ endings

void TweenManager::Finish(Slot& s, bool withCallbacks) {
  const uint32_t gen = s.generation;
  s.finishing = true;
  // The end state is written first, so callbacks find the final value. They run as Update,
  // StepComplete, the action, Complete and then Kill.
  Render(s, s.loopIndex, s.duration, withCallbacks);
  if (!Same(s, gen)) return;
  if (withCallbacks) {
    if (!Fire(s, gen, Hook::Update) || !Fire(s, gen, Hook::StepComplete)) return;
    if (s.action) {
      s.action();
      if (!Same(s, gen)) return;
    }
    if (!Fire(s, gen, Hook::Complete)) return;
  }
  // The Kill hook fires even when the other callbacks are held back.
  KillSlot(s, true);
}

void TweenManager::KillSlot(Slot& s, bool withCallbacks) {
  if (s.state != State::Alive) return;
  // State and generation change before a hook runs, so a Kill hook that ends this tween again
  // returns at once.
  s.state = State::Ended;
  ++s.generation;  // every handle reads as ended from here on
  if (s.topLevel) {
    --aliveTop_;
    activeChanged_ = true;
    releases_.push_back(s.index);  // recycled after the step: callbacks still run from it
  }
  // Children end, with their own Kill hooks, before the hook of the sequence.
  for (Entry& e : s.entries)
    if (e.child != kNone) KillSlot(At(e.child), withCallbacks);
  auto& fn = s.hooks[static_cast<int>(Hook::Kill)];
  if (withCallbacks && (s.hookMask & (1u << static_cast<int>(Hook::Kill))) && fn) {
    // Held in a local, so the function stays alive while it runs even if the slot is recycled
    // meanwhile.
    std::function<void()> run = std::move(fn);
    fn = nullptr;
    run();
  }
}

// Jumps to the end and finishes. A tween not yet started skips its delay and is started here
// first, because its ends may not be known yet.
void TweenManager::CompleteSlot(Slot& s, bool withCallbacks) {
  if (s.state != State::Alive || s.finishing) return;
  if (!s.topLevel) return;  // a sequence's tweens end with it
  const uint32_t gen = s.generation;
  if (!LifetimeOk(s)) {
    KillSlot(s, true);
    return;
  }
  if (!s.started) {
    s.delayElapsed = s.delay;
    StartSlot(s, withCallbacks);
    if (!Same(s, gen)) return;
  }
  // An endless tween completes at the end of the loop it is in.
  const int finalLoop = s.loops > 0 ? s.loops - 1 : s.loopIndex;
  if (s.kind == Kind::Sequence && finalLoop != s.loopIndex && s.loopType != LoopType::Yoyo) {
    // Finish the loop being played, then play the last one through.
    Render(s, s.loopIndex, s.duration, withCallbacks);
    if (!Same(s, gen)) return;
    // With 5 loops and loop 1 playing, loop 1 is finished, loops 2 and 3 are passed over and loop
    // 4 is played by Finish.
    SeqRewind(s);
  }
  s.loopIndex = std::max(finalLoop, s.loopIndex);
  s.position = s.duration;
  Finish(s, withCallbacks);
}

// ================================================================ handles

bool TweenHandle::IsActive() const {
  TweenManager* m = TweenManager::ManagerOf(*this);
  // True also while paused, delayed or inside a sequence.
  return m && m->Resolve(*this);
}

bool TweenHandle::IsPlaying() const {
  TweenManager* m = TweenManager::ManagerOf(*this);
  auto* s = m ? m->Resolve(*this) : nullptr;
  // A tween waiting out its delay counts as playing.
  return s && !s->paused;
}

float TweenHandle::Elapsed(bool includeLoops) const {
  TweenManager* m = TweenManager::ManagerOf(*this);
  auto* s = m ? m->Resolve(*this) : nullptr;
  if (!s || !s->started) return 0;
  // The delay is not counted. In loop 2 with duration 1.5 and position 0.5, the time with loops is
  // 3.5.
  return s->position + (includeLoops ? static_cast<float>(s->loopIndex) * s->duration : 0.0f);
}

float TweenHandle::Duration(bool includeLoops) const {
  TweenManager* m = TweenManager::ManagerOf(*this);
  auto* s = m ? m->Resolve(*this) : nullptr;
  if (!s) return 0;
  // Children may have been given new settings since they were added, so the length is worked out
  // afresh until the start.
  if (s->kind == Kind::Sequence && !s->started) m->SeqDuration(*s);
  if (!includeLoops) return s->duration;
  // -1 means endless and is not a time.
  if (s->loops < 0) return -1;
  return s->duration * static_cast<float>(std::max(1, s->loops));
}

int TweenHandle::CompletedLoops() const {
  TweenManager* m = TweenManager::ManagerOf(*this);
  auto* s = m ? m->Resolve(*this) : nullptr;
  return s ? s->loopIndex : 0;
}

void TweenHandle::Pause() const {
  TweenManager* m = TweenManager::ManagerOf(*this);
  // Ignored inside a sequence, whose timeline moves the child.
  if (auto* s = m ? m->Resolve(*this) : nullptr; s && s->topLevel) s->paused = true;
}

void TweenHandle::Play() const {
  TweenManager* m = TweenManager::ManagerOf(*this);
  if (auto* s = m ? m->Resolve(*this) : nullptr; s && s->topLevel) s->paused = false;
}

void TweenHandle::Kill(bool complete) const {
  TweenManager* m = TweenManager::ManagerOf(*this);
  auto* s = m ? m->Resolve(*this) : nullptr;
  if (!s || !s->topLevel) return;
  // During Finish a completion would be ignored, so the tween is killed outright.
  if (complete && !s->finishing) m->CompleteSlot(*s, true);
  else m->KillSlot(*s, true);
}

void TweenHandle::Complete(bool withCallbacks) const {
  TweenManager* m = TweenManager::ManagerOf(*this);
  if (auto* s = m ? m->Resolve(*this) : nullptr) m->CompleteSlot(*s, withCallbacks);
}

// Settings: each resolves the handle and does nothing for an ended tween.
#define RS_TWEEN_SLOT_OR_RETURN                                \
  TweenManager* m = TweenManager::ManagerOf(*this);            \
  auto* s = m ? m->Resolve(*this) : nullptr;                   \
  if (!s) return

// Takes effect at once, so the value of a running tween can jump. Whichever of ease and curve is
// set last is used.
void TweenHandle::DoSetEase(Ease ease, float overshoot) const {
  RS_TWEEN_SLOT_OR_RETURN;
  s->ease = ease;
  s->overshoot = overshoot;
  s->useCurve = false;
}

void TweenHandle::DoSetCurve(const AnimationCurve& curve) const {
  RS_TWEEN_SLOT_OR_RETURN;
  s->curve = curve;
  s->useCurve = true;
}

void TweenHandle::DoSetDelay(float seconds) const {
  RS_TWEEN_SLOT_OR_RETURN;
  // Ignored once started, as the delay is over by then.
  if (!s->started) s->delay = TweenManager::Build::Sanitize(seconds);
}

void TweenHandle::DoSetLoops(int loops, LoopType type) const {
  RS_TWEEN_SLOT_OR_RETURN;
  if (loops == 0) loops = 1;
  if (loops < 0) loops = -1;
  // An endless child would leave the sequence without a length.
  if (loops < 0 && !s->topLevel) {
    Log::Error("Tweens: a tween inside a sequence cannot loop forever; it plays once");
    loops = 1;
  }
  s->loops = loops;
  s->loopType = type;
}

void TweenHandle::DoSetRelative(bool relative) const {
  RS_TWEEN_SLOT_OR_RETURN;
  // Has to be set before From, which uses it and then fixes both ends. Plain value tweens are
  // fixed from the outset, so it does nothing for them.
  if (!s->started && !s->startFixed) s->relative = relative;
}

void TweenHandle::DoSetId(int id) const {
  RS_TWEEN_SLOT_OR_RETURN;
  s->intId = id;
  s->hasIntId = true;
}

void TweenHandle::DoSetId(std::string_view id) const {
  RS_TWEEN_SLOT_OR_RETURN;
  s->strId.assign(id.data(), id.size());
  s->hasStrId = true;
}

void TweenHandle::DoSetTarget(Object* target) const {
  RS_TWEEN_SLOT_OR_RETURN;
  s->target = target;
  s->targetPtr = target;
  // The target list is a copy for fast scans and must follow the slot, or ending by target would
  // miss this tween.
  if (s->topLevel) m->activeTargets_[m->ActivePlace(*s)] = target;
  // A token equal to the owner's is left out, as the owner test already covers it.
  s->targetToken = target && target->lifeToken() != s->ownerToken ? target->lifeToken() : nullptr;
}

void TweenHandle::DoSetIgnoreTimeScale(bool ignore) const {
  RS_TWEEN_SLOT_OR_RETURN;
  // Update reads this for listed tweens; a child moves on the time of its sequence.
  s->ignoreTimeScale = ignore;
}

void TweenHandle::DoSetHook(Hook hook, std::function<void()> fn) const {
  RS_TWEEN_SLOT_OR_RETURN;
  const uint8_t bit = static_cast<uint8_t>(1u << static_cast<int>(hook));
  // Bit and function change together: Fire looks at the bit alone, and FireHook uses it to tell
  // that a running hook was cleared.
  s->hookMask = fn ? (s->hookMask | bit) : (s->hookMask & ~bit);
  s->hooks[static_cast<int>(hook)] = std::move(fn);
}

// Turns the tween round so that it runs from the given value to the current one, and shows the new
// start at once, before any delay. MoveY to 3 with y at 1 then runs from 3 to 1.
void TweenHandle::DoFrom() const {
  RS_TWEEN_SLOT_OR_RETURN;
  if (s->started || s->kind != Kind::Property) return;
  if (s->prop == Prop::Value) {
    std::swap(s->start, s->end);
    s->change = Sub(s->end, s->start);
    m->Write(*s, s->start);
    return;
  }
  if (s->startFixed || !m->LifetimeOk(*s)) return;
  const Vector4 cur = m->Read(*s);
  switch (s->motion) {
    case Motion::Lerp:
    case Motion::Jump:
      s->start = s->relative ? Add(cur, s->param) : Merge(cur, s->param, s->mask);
      s->end = cur;
      break;
    case Motion::Slerp:
      s->start = s->relative ? V(Q(cur) * Q(s->param)) : s->param;
      s->end = cur;
      break;
    case Motion::RotateFast: {
      const Vector3 euler = s->relative ? Q(cur).EulerAngles() + V3(s->param) : V3(s->param);
      s->start = V(Quaternion::Euler(euler));
      s->end = cur;
      break;
    }
    case Motion::RotateEuler: {
      const Vector3 now = Q(cur).EulerAngles();
      s->start = V(s->relative ? now + V3(s->param) : V3(s->param));
      s->end = V(now);
      break;
    }
    default:
      Log::Error("Tweens: From() does not apply to punches, shakes and added rotations");
      return;
  }
  // Keeps StartSlot from reading the property, which from the next line on shows the start value.
  s->startFixed = true;
  s->change = Sub(s->end, s->start);
  m->Apply(*s, 0.0f, 0.0f);
}

// ================================================================ sequence handle

Sequence Sequence::Insert(float time, const TweenHandle& tween) const {
  // Hands a new tween over from the manager's list to this timeline. When it is refused, the
  // sequence comes back unchanged and the chain goes on.
  TweenManager* m = TweenManager::ManagerOf(*this);
  auto* seq = m ? m->Resolve(*this) : nullptr;
  if (!seq || seq->kind != Kind::Sequence) return *this;
  if (seq->started || !seq->topLevel) {
    // Also keeps the nesting a tree: only an outermost sequence takes new tweens.
    Log::Error("Tweens: a sequence cannot be changed once it has started or joined another sequence");
    return *this;
  }
  // Slot indices have meaning only within one manager.
  if (TweenManager::ManagerOf(tween) != m) return *this;
  auto* c = m->Resolve(tween);
  if (!c || c == seq) return *this;
  if (!c->topLevel || c->started) {
    Log::Error("Tweens: only a new tween can go into a sequence (not started, not in another sequence)");
    return *this;
  }
  if (c->loops < 0) {
    Log::Error("Tweens: a tween inside a sequence cannot loop forever; it plays once");
    c->loops = 1;
  }
  c->topLevel = false;  // leaves the manager's list at the next step
  // Pause and Play ignore children, so a pause set earlier could not be lifted any more.
  c->paused = false;
  // Lowered here because KillSlot does so only for top-level slots.
  --m->aliveTop_;
  m->activeChanged_ = true;
  c->parent = seq->index;
  c->childTime = -1;
  time = std::max(0.0f, std::isfinite(time) ? time : 0.0f);
  TweenManager::Entry e;
  e.time = time;
  e.child = c->index;
  // Placed after entries of the same time, so that equal times play in the order they were added.
  auto at = std::upper_bound(seq->entries.begin(), seq->entries.end(), time,
                             [](float t, const TweenManager::Entry& x) { return t < x.time; });
  seq->entries.insert(at, std::move(e));
  seq->lastInsert = time;
  // The length of a nested sequence has to be current before it is used below.
  if (c->kind == Kind::Sequence) m->SeqDuration(*c);
  seq->duration = std::max(seq->duration, time + m->FullDuration(*c));
  return *this;
}

Sequence Sequence::Append(const TweenHandle& tween) const {
  TweenManager* m = TweenManager::ManagerOf(*this);
  auto* seq = m ? m->Resolve(*this) : nullptr;
  if (!seq) return *this;
  // The duration includes intervals: after a 1 second tween and a 0.5 second interval, the next
  // tween starts at 1.5.
  return Insert(seq->duration, tween);
}

Sequence Sequence::Join(const TweenHandle& tween) const {
  TweenManager* m = TweenManager::ManagerOf(*this);
  auto* seq = m ? m->Resolve(*this) : nullptr;
  if (!seq) return *this;
  // Starts together with the tween added last, whatever callbacks were added since.
  return Insert(seq->lastInsert, tween);
}

Sequence Sequence::AppendInterval(float seconds) const {
  TweenManager* m = TweenManager::ManagerOf(*this);
  auto* seq = m ? m->Resolve(*this) : nullptr;
  if (!seq || seq->kind != Kind::Sequence || seq->started || !seq->topLevel) return *this;
  // No entry is made: the longer duration alone pushes later appends back.
  seq->duration += TweenManager::Build::Sanitize(seconds);
  return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
  TweenManager* m = TweenManager::ManagerOf(*this);
  auto* seq = m ? m->Resolve(*this) : nullptr;
  if (!seq || seq->kind != Kind::Sequence || seq->started || !seq->topLevel) return *this;
  seconds = TweenManager::Build::Sanitize(seconds);
  // All entries shift by the same amount, so the list stays sorted.
  for (auto& e : seq->entries) e.time += seconds;
  seq->lastInsert += seconds;
  seq->duration += seconds;
  return *this;
}

Sequence Sequence::InsertCallback(float time, std::function<void()> fn) const {
  TweenManager* m = TweenManager::ManagerOf(*this);
  auto* seq = m ? m->Resolve(*this) : nullptr;
  if (!seq || seq->kind != Kind::Sequence) return *this;
  if (seq->started || !seq->topLevel) {
    Log::Error("Tweens: a sequence cannot be changed once it has started or joined another sequence");
    return *this;
  }
  time = std::max(0.0f, std::isfinite(time) ? time : 0.0f);
  TweenManager::Entry e;
  e.time = time;
  e.callback = std::move(fn);
  // Same placing as in Insert, so callbacks of one time run in the order they were added.
  auto at = std::upper_bound(seq->entries.begin(), seq->entries.end(), time,
                             [](float t, const TweenManager::Entry& x) { return t < x.time; });
  seq->entries.insert(at, std::move(e));
  // The last insert time is left alone, so a Join after this still pairs with the last tween.
  seq->duration = std::max(seq->duration, time);
  return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> fn) const {
  TweenManager* m = TweenManager::ManagerOf(*this);
  auto* seq = m ? m->Resolve(*this) : nullptr;
  if (!seq) return *this;
  return InsertCallback(seq->duration, std::move(fn));
}

// ================================================================ Tweens

Tween Tweens::Move(Transform& t, Vector3 to, float d) {
  // The mask has one bit per axis, 1 for x, 2 for y and 4 for z, so 7 moves all three.
  return Make::TransformTween(t, Prop::Position, Motion::Lerp, 7, V(to), d);
}
Tween Tweens::MoveX(Transform& t, float to, float d) {
  // Outside the mask the zeros are ignored, and in a relative move they add nothing.
  return Make::TransformTween(t, Prop::Position, Motion::Lerp, 1, {to, 0, 0, 0}, d);
}
Tween Tweens::MoveY(Transform& t, float to, float d) {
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

// The arc is added to y of the space being tweened, the parent's for a local jump.
Tween TweenManager::Build::JumpTween(Transform& t, bool local, Vector3 to, float power, int numJumps, float d) {
  Tween h = TransformTween(t, local ? Prop::LocalPosition : Prop::Position, Motion::Jump, 7, V(to), d);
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

// Chooses how the angles are read: as an orientation reached the short way, as numbers that may
// pass 360, or as a turn added to the current rotation.
Tween TweenManager::Build::RotateTween(Transform& t, bool local, Vector3 euler, float d, RotateMode mode) {
  switch (mode) {
    case RotateMode::Fast:
      return TransformTween(t, local ? Prop::LocalRotation : Prop::Rotation, Motion::RotateFast, 0xf, V(euler), d);
    case RotateMode::FastBeyond360:
      return TransformTween(t, local ? Prop::LocalRotation : Prop::Rotation, Motion::RotateEuler, 0xf, V(euler), d);
    // The two adding modes name their own space, so the local flag has no say in them.
    case RotateMode::WorldAxisAdd: return TransformTween(t, Prop::Rotation, Motion::RotateWorldAdd, 0xf, V(euler), d);
    case RotateMode::LocalAxisAdd:
      return TransformTween(t, Prop::LocalRotation, Motion::RotateLocalAdd, 0xf, V(euler), d);
  }
  return {};
}
Tween Tweens::Rotate(Transform& t, Vector3 euler, float d, RotateMode mode) {
  return Make::RotateTween(t, false, euler, d, mode);
}
Tween Tweens::LocalRotate(Transform& t, Vector3 euler, float d, RotateMode mode) {
  return Make::RotateTween(t, true, euler, d, mode);
}
Tween Tweens::Rotate(Transform& t, Quaternion to, float d) {
  return Make::TransformTween(t, Prop::Rotation, Motion::Slerp, 0xf, V(to), d);
}
Tween Tweens::LocalRotate(Transform& t, Quaternion to, float d) {
  return Make::TransformTween(t, Prop::LocalRotation, Motion::Slerp, 0xf, V(to), d);
}

Tween TweenManager::Build::PunchTween(Transform& t, Prop prop, Vector3 punch, float d, int vibrato, float elasticity) {
  // There is no target value because a punch ends where it starts; its strength goes in through
  // Oscillate.
  Tween h = TransformTween(t, prop, Motion::Punch, 7, {}, d);
  // The last two arguments have no effect on a punch, which fades in any case.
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
  return Make::PunchTween(t, Prop::LocalRotation, p, d, v, e);
}

Tween TweenManager::Build::ShakeTween(Transform& t, Prop prop, float d, Vector3 strength, int vibrato, float randomness,
                                      bool fadeOut) {
  Tween h = TransformTween(t, prop, Motion::Shake, 7, {}, d);
  // Elasticity is passed as 0 because only punches use it.
  Oscillate(h, Motion::Shake, V(strength), vibrato, 0, randomness, fadeOut);
  return h;
}
Tween Tweens::ShakePosition(Transform& t, float d, float s, int v, float r, bool f) {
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

// Typed getters and setters wrapped into the four-float form.
template <class T>
static std::function<Vector4()> Getter(std::function<T()> get) {
  // An empty function stays empty, so Read and Write can see that there is no getter.
  if (!get) return nullptr;
  return [get = std::move(get)]() { return V(get()); };
}
template <class T, class Conv>
static std::function<void(const Vector4&)> Setter(std::function<void(T)> set, Conv conv) {
  // A wrapper around an empty function would look usable and throw when called.
  if (!set) return nullptr;
  return [set = std::move(set), conv](const Vector4& v) { set(conv(v)); };
}
static float ToFloat(const Vector4& v) { return v.x; }
// Rounded instead of cut off, so 2.6 is passed on as 3.
static int ToInt(const Vector4& v) { return Mathf::RoundToInt(v.x); }
static Vector2 ToVector2(const Vector4& v) { return {v.x, v.y}; }
static Vector3 ToVector3(const Vector4& v) { return {v.x, v.y, v.z}; }
static Color ToColor(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
static Quaternion ToQuaternion(const Vector4& v) { return Q(v); }

Tween Tweens::FloatTo(Object* target, std::function<float()> get, std::function<void(float)> set, float to, float d) {
  // With one component the mask is complete, so writes skip the merge and the getter serves only
  // for the start value.
  return Make::Custom(target, 1, 1, Motion::Lerp, V(to), d, Getter(std::move(get)), Setter(std::move(set), ToFloat));
}
// Integers travel as floats, so beyond 16,777,216 not every number is exact.
Tween Tweens::IntTo(Object* target, std::function<int()> get, std::function<void(int)> set, int to, float d) {
  std::function<Vector4()> g;
  if (get) g = [get = std::move(get)]() { return V(static_cast<float>(get())); };
  return Make::Custom(target, 1, 1, Motion::Lerp, V(static_cast<float>(to)), d, std::move(g),
                      Setter(std::move(set), ToInt));
}
Tween Tweens::Vector2To(Object* target, std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 to,
                        float d) {
  return Make::Custom(target, 3, 3, Motion::Lerp, V(to), d, Getter(std::move(get)), Setter(std::move(set), ToVector2));
}
Tween Tweens::Vector3To(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to,
                        float d) {
  return Make::Custom(target, 7, 7, Motion::Lerp, V(to), d, Getter(std::move(get)), Setter(std::move(set), ToVector3));
}
Tween Tweens::ColorTo(Object* target, std::function<Color()> get, std::function<void(Color)> set, Color to, float d) {
  return Make::Custom(target, 0xf, 0xf, Motion::Lerp, V(to), d, Getter(std::move(get)),
                      Setter(std::move(set), ToColor));
}
Tween Tweens::AlphaTo(Object* target, std::function<Color()> get, std::function<void(Color)> set, float alpha,
                      float d) {
  // Only alpha, bit 8, is tweened. Red, green and blue are read anew at each write, so another
  // tween may change them meanwhile.
  return Make::Custom(target, 0xf, 0x8, Motion::Lerp, {0, 0, 0, alpha}, d, Getter(std::move(get)),
                      Setter(std::move(set), ToColor));
}
Tween Tweens::QuaternionTo(Object* target, std::function<Quaternion()> get, std::function<void(Quaternion)> set,
                           Quaternion to, float d) {
  // A quaternion turns as a whole, hence Slerp with all four components.
  return Make::Custom(target, 0xf, 0xf, Motion::Slerp, V(to), d, Getter(std::move(get)),
                      Setter(std::move(set), ToQuaternion));
}
Tween Tweens::Vector2Punch(Object* target, std::function<Vector2()> get, std::function<void(Vector2)> set,
                           Vector2 punch, float d, int vibrato, float elasticity) {
  Tween h = Make::Custom(target, 3, 3, Motion::Punch, {}, d, Getter(std::move(get)), Setter(std::move(set), ToVector2));
  Make::Oscillate(h, Motion::Punch, V(punch), vibrato, elasticity, 0, true);
  return h;
}
Tween Tweens::Vector3Punch(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set,
                           Vector3 punch, float d, int vibrato, float elasticity) {
  Tween h = Make::Custom(target, 7, 7, Motion::Punch, {}, d, Getter(std::move(get)), Setter(std::move(set), ToVector3));
  Make::Oscillate(h, Motion::Punch, V(punch), vibrato, elasticity, 0, true);
  return h;
}
Tween Tweens::Vector2Shake(Object* target, std::function<Vector2()> get, std::function<void(Vector2)> set, float d,
                           Vector2 strength, int vibrato, float randomness, bool fadeOut) {
  // Mask 3 limits the shake to x and y, so with strength on both its directions are drawn in a
  // plane.
  Tween h = Make::Custom(target, 3, 3, Motion::Shake, {}, d, Getter(std::move(get)), Setter(std::move(set), ToVector2));
  Make::Oscillate(h, Motion::Shake, V(strength), vibrato, 0, randomness, fadeOut);
  return h;
}
Tween Tweens::Vector3Shake(Object* target, std::function<Vector3()> get, std::function<void(Vector3)> set, float d,
                           Vector3 strength, int vibrato, float randomness, bool fadeOut) {
  Tween h = Make::Custom(target, 7, 7, Motion::Shake, {}, d, Getter(std::move(get)), Setter(std::move(set), ToVector3));
  Make::Oscillate(h, Motion::Shake, V(strength), vibrato, 0, randomness, fadeOut);
  return h;
}

Tween Tweens::FloatValue(float from, float to, float d, std::function<void(float)> onValue) {
  // No target is set, so no object's lifetime ends this tween until the handle is given one.
  return Make::Value(1, V(from), V(to), d, Setter(std::move(onValue), ToFloat));
}
Tween Tweens::IntValue(int from, int to, float d, std::function<void(int)> onValue) {
  return Make::Value(1, V(static_cast<float>(from)), V(static_cast<float>(to)), d, Setter(std::move(onValue), ToInt));
}
Tween Tweens::Vector2Value(Vector2 from, Vector2 to, float d, std::function<void(Vector2)> onValue) {
  return Make::Value(3, V(from), V(to), d, Setter(std::move(onValue), ToVector2));
}
Tween Tweens::Vector3Value(Vector3 from, Vector3 to, float d, std::function<void(Vector3)> onValue) {
  return Make::Value(7, V(from), V(to), d, Setter(std::move(onValue), ToVector3));
}
Tween Tweens::ColorValue(Color from, Color to, float d, std::function<void(Color)> onValue) {
  return Make::Value(0xf, V(from), V(to), d, Setter(std::move(onValue), ToColor));
}

Tween Tweens::DelayedCall(float delay, std::function<void()> fn) {
  TweenManager* m;
  TweenManager::Slot* s = Make::New(m);
  if (!s) return {};
  // The duration stays 0, so the tween finishes in the step in which its delay runs out, and
  // Finish runs the action. Even a delay of 0 waits for an Update.
  s->kind = Kind::Call;
  s->action = std::move(fn);
  s->delay = Make::Sanitize(delay);
  return m->HandleOf<Tween>(*s);
}

Sequence Tweens::NewSequence() {
  TweenManager* m;
  TweenManager::Slot* s = Make::New(m);
  if (!s) return {};
  // A sequence starts by itself at the next Update, like other tweens, so its contents have to be
  // added before then.
  s->kind = Kind::Sequence;
  s->ease = Ease::Linear;  // a sequence's time runs straight; its tweens have their eases
  return m->HandleOf<Sequence>(*s);
}

// Logs nothing when there is no world, unlike CurrentManager: ending or counting tweens then
// simply finds none.
TweenManager* Tweens::Manager() { return SceneGraph::HasCurrent() ? SceneGraph::Current().system<TweenManager>() : nullptr; }

int Tweens::Kill(const Object* target, bool complete) {
  auto* m = Manager();
  return m ? m->Kill(target, complete) : 0;
}
// Transform tweens are filed under their game object, so that is the target to look for.
int Tweens::Kill(const Transform& t, bool complete) { return Kill(&t.gameObject(), complete); }
int Tweens::KillId(int id, bool complete) {
  auto* m = Manager();
  return m ? m->KillId(id, complete) : 0;
}
int Tweens::KillId(std::string_view id, bool complete) {
  auto* m = Manager();
  return m ? m->KillId(id, complete) : 0;
}
int Tweens::Complete(const Object* target, bool cb) {
  auto* m = Manager();
  return m ? m->Complete(target, cb) : 0;
}
int Tweens::Complete(const Transform& t, bool cb) { return Complete(&t.gameObject(), cb); }
int Tweens::CompleteId(int id, bool cb) {
  auto* m = Manager();
  return m ? m->CompleteId(id, cb) : 0;
}
int Tweens::CompleteId(std::string_view id, bool cb) {
  auto* m = Manager();
  return m ? m->CompleteId(id, cb) : 0;
}
bool Tweens::IsTweening(const Object* target) {
  auto* m = Manager();
  return m && m->IsTweening(target);
}
bool Tweens::IsTweening(const Transform& t) { return IsTweening(&t.gameObject()); }
int Tweens::Count() {
  auto* m = Manager();
  return m ? m->Count() : 0;
}
// One setting shared by all managers.
void Tweens::SetDefaultEase(Ease ease) { gDefaultEase = ease; }
Ease Tweens::DefaultEase() { return gDefaultEase; }

}  // namespace rs
