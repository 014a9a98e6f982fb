#pragma once
// The inside of the tween system, shared by its source files: the slot every tween
// and sequence lives in, the builders the factories use, and the small helpers
// around them. Only the tween sources include this; game code includes
// platform/Tween.h.
//
//   TweenManager.cpp   the pool, handles to slots, control by target and id, endings
//   TweenPlayback.cpp  the step: starting, easing, writing values, punches and shakes
//   TweenSequence.cpp  sequences: building them and playing their timelines
//   TweenHandle.cpp    what a handle reads and sets
//   TweenTransforms.cpp, TweenProperties.cpp, TweenValues.cpp, Tweens.cpp  the factories
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"

namespace rs {

namespace tween_detail {

inline Ease gDefaultEase = Ease::OutQuad;  // Tweens::SetDefaultEase

// Live managers by slot; a handle names its manager by slot and serial so that it
// never follows a pointer to a manager that is gone.
struct RegistryEntry {
  TweenManager* manager = nullptr;
  uint32_t serial = 0;
};
inline std::vector<RegistryEntry>& Registry() {
  static std::vector<RegistryEntry> registry;
  return registry;
}

constexpr uint32_t kBlockShift = 8;
constexpr uint32_t kBlockSize = 1u << kBlockShift;
constexpr uint32_t kNone = 0xffffffffu;

enum class Kind : uint8_t { Property, Sequence, Call };
// What a property tween reads and writes (the three plain transform values first).
enum class Prop : uint8_t { Position, LocalPosition, LocalScale, Rotation, LocalRotation, Custom, Value };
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
enum class State : uint8_t { Free, Alive, Ended };

// Values of every kind travel as four floats: x y z w, or r g b a, or a quaternion.
inline Vector4 V(float v) { return {v, 0, 0, 0}; }
inline Vector4 V(Vector2 v) { return {v.x, v.y, 0, 0}; }
inline Vector4 V(Vector3 v) { return {v.x, v.y, v.z, 0}; }
inline Vector4 V(Color c) { return {c.r, c.g, c.b, c.a}; }
inline Vector4 V(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 V3(const Vector4& v) { return {v.x, v.y, v.z}; }
inline Quaternion Q(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }

inline Vector4 Add(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline Vector4 Sub(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline Vector4 Mul(const Vector4& a, float s) { return {a.x * s, a.y * s, a.z * s, a.w * s}; }
inline float& Comp(Vector4& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : i == 2 ? v.z : v.w; }
inline float Comp(const Vector4& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : i == 2 ? v.z : v.w; }
// Components of `over` where mask is set, of `base` elsewhere.
inline Vector4 Merge(const Vector4& base, const Vector4& over, uint8_t mask) {
  Vector4 r = base;
  for (int i = 0; i < 4; ++i)
    if (mask & (1u << i)) Comp(r, i) = Comp(over, i);
  return r;
}

inline TweenManager* CurrentManager() {
  if (!SceneGraph::HasCurrent()) {
    Log::Error("Tweens: no world exists; the tween is not made");
    return nullptr;
  }
  TweenManager* manager = SceneGraph::Current().system<TweenManager>();
  if (!manager) Log::Error("Tweens: the current scene graph runs no tweens; the tween is not made");
  return manager;
}

// Typed getters and setters wrapped into the four-float form.
template <class T>
std::function<Vector4()> Getter(std::function<T()> get) {
  if (!get) return nullptr;
  return [get = std::move(get)]() { return V(get()); };
}
template <class T, class Conv>
std::function<void(const Vector4&)> Setter(std::function<void(T)> set, Conv conv) {
  if (!set) return nullptr;
  return [set = std::move(set), conv](const Vector4& v) { set(conv(v)); };
}
inline float ToFloat(const Vector4& v) { return v.x; }
inline int ToInt(const Vector4& v) { return Mathf::RoundToInt(v.x); }
inline Vector2 ToVector2(const Vector4& v) { return {v.x, v.y}; }
inline Vector3 ToVector3(const Vector4& v) { return {v.x, v.y, v.z}; }
inline Color ToColor(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
inline Quaternion ToQuaternion(const Vector4& v) { return Q(v); }

}  // namespace tween_detail

using namespace tween_detail;  // the tween sources share these names

// One step of a sequence's timeline: a tween (child) or a callback.
struct TweenManager::Entry {
  float time = 0;
  uint32_t child = kNone;
  std::function<void()> callback;
  bool fired = false;
};

struct TweenManager::Slot {
  // Hot part, read every step: the first three cache lines.
  uint32_t index = 0;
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
  bool topLevel = true;
  bool paused = false;
  bool started = false;
  bool ignoreTimeScale = false;
  bool useCurve = false;
  bool finishing = false;
  bool skipWrites = false;  // picture-only where nothing draws: timing without values
  float duration = 0;
  float delay = 0;
  float delayElapsed = 0;
  float position = 0;  // within the current loop
  float overshoot = kDefaultOvershoot;
  int loops = 1;
  int loopIndex = 0;
  Vector4 start, end, change;
  Transform* transform = nullptr;
  // Lifetimes: the Refs keep the tokens allocated; the raw tokens are read every step
  // (and prefetched) without going through the objects.
  const LifeToken* ownerToken = nullptr;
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
  float lastInsert = 0;
  std::vector<Entry> entries;  // a sequence's timeline, sorted by time
  std::vector<Vector4> keys;   // punch/shake swing targets (offsets from the start)
  // Cold part.
  std::function<Vector4()> get;
  std::function<void()> action;  // DelayedCall
  std::function<void()> hooks[5];
  int intId = 0;
  std::string strId;
  AnimationCurve curve;
};

// Builders used by Tweens (nested: they may use the manager's private parts).
struct TweenManager::Build {
  static Slot* New(TweenManager*& m) {
    m = CurrentManager();
    return m ? &m->Allocate(true) : nullptr;
  }
  static Tween TransformTween(Transform& t, Prop prop, Motion motion, uint8_t mask, Vector4 param, float duration) {
    TweenManager* m;
    Slot* s = New(m);
    if (!s) return {};
    s->kind = Kind::Property;
    s->prop = prop;
    s->motion = motion;
    const bool rotation = prop == Prop::Rotation || prop == Prop::LocalRotation;
    s->fullMask = rotation ? 0xf : 0x7;
    s->mask = rotation ? 0xf : mask;
    s->param = param;
    s->duration = Sanitize(duration);
    s->transform = &t;
    s->owner = &t.gameObject();
    s->ownerToken = t.gameObject().lifeToken();
    s->target = &t.gameObject();
    s->targetPtr = &t.gameObject();  // its lifetime is the owner's: no second token
    m->activeTargets_.back() = s->targetPtr;
    return m->HandleOf<Tween>(*s);
  }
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
    s->numJumps = std::max(1, numJumps);
  }
  static Tween JumpTween(Transform& t, bool local, Vector3 to, float power, int numJumps, float d);
  static Tween RotateTween(Transform& t, bool local, Vector3 euler, float d, RotateMode mode);
  static Tween PunchTween(Transform& t, Prop prop, Vector3 punch, float d, int vibrato, float elasticity);
  static Tween ShakeTween(Transform& t, Prop prop, float d, Vector3 strength, int vibrato, float randomness,
                          bool fadeOut);
  static float Sanitize(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f; }
};

// ---------------------------------------------------------------- slots and handles

inline TweenManager::Slot& TweenManager::At(uint32_t index) const {
  return blocks_[index >> kBlockShift][index & (kBlockSize - 1)];
}

inline TweenManager::Slot* TweenManager::Resolve(const TweenHandle& h) const {
  if (h.index_ >= capacity_) return nullptr;
  Slot& s = At(h.index_);
  return s.generation == h.generation_ && s.state == State::Alive ? &s : nullptr;
}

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

inline bool TweenManager::Same(const Slot& s, uint32_t generation) {
  return s.generation == generation && s.state == State::Alive;
}

inline bool TweenManager::Fire(Slot& s, uint32_t generation, Hook hook) {
  // Most tweens set few hooks: answer those without a call.
  if (!(s.hookMask & (1u << static_cast<int>(hook)))) return Same(s, generation);
  return FireHook(s, generation, hook);
}

inline bool TweenManager::LifetimeOk(const Slot& s) const {
  if (s.ownerToken && !s.ownerToken->alive) return false;
  if (s.targetToken && !s.targetToken->alive) return false;
  return s.kind != Kind::Sequence || ChildrenAlive(s);
}

}  // namespace rs
