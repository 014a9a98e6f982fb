/*
 * Steps the tweens once a frame and turns elapsed time into property values. Update sends running
 * property tweens through the short path of StepWithinLoop and the others through Step, which sits
 * out the delay, calls StartSlot and passes the time left to Advance. Advance cuts that time into
 * loops, Render turns a place in a loop into eased progress, Apply into a value, and Write sets it
 * on the target. StartSlot must come before the first render, since it fixes the start, end and
 * change that Apply uses. Callbacks can end the tween they belong to, so its generation is
 * compared before its slot is used further.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Random.h"
#include "platform/tween/TweenSlot.h"

namespace rs {

namespace {
constexpr int kMaxOscillations = 1000;

float OutQuadShape(float f) { return 1.0f - (1.0f - f) * (1.0f - f); }
float InOutSineShape(float f) { return -(std::cos(Mathf::PI * f) - 1.0f) * 0.5f; }
}  // namespace

// ================================================================ the step

void TweenManager::Update(float dt, float unscaledDt) {
  if (updating_) return;  // from a callback: the running step goes on
  ++updating_;
  // A NaN added to a position would stay there for good, so a bad or negative step counts as no
  // time.
  if (!std::isfinite(dt) || dt < 0) dt = 0;
  if (!std::isfinite(unscaledDt) || unscaledDt < 0) unscaledDt = 0;
  // Tweens made by callbacks during this step are appended and wait for the next one.
  const size_t n = active_.size();
  for (size_t i = 0; i < n; ++i) {
    Prefetch(i, n);
    Slot& s = At(active_[i]);
    // Ended slots, and slots taken into a sequence, stay listed until the compaction below.
    if (s.state != State::Alive || !s.topLevel) continue;
    if (s.paused) {
      // Time stands still for a paused tween, but it still dies with its owner or target.
      if (!LifetimeOk(s)) KillSlot(s, true);
      continue;
    }
    const float step = s.ignoreTimeScale ? unscaledDt : dt;
    // A false result leaves the slot untouched, so Step can add the same time from scratch.
    if (s.kind == Kind::Property && s.started && StepWithinLoop(s, step)) continue;
    Step(s, step);
  }
  if (activeChanged_) {
    // Only when something left: a second pass over every slot costs as much as the step.
    activeChanged_ = false;
    size_t w = 0;
    // Runs to the present size, not n, so tweens appended by callbacks during the step are kept.
    for (size_t i = 0; i < active_.size(); ++i) {
      const Slot& s = At(active_[i]);
      if (s.state == State::Alive && s.topLevel) {
        active_[w] = active_[i];
        activeTargets_[w++] = activeTargets_[i];
      }
    }
    active_.resize(w);
    activeTargets_.resize(w);
  }
  if (nestedChanged_) {
    nestedChanged_ = false;
    CompactNested();
  }
  // Comes after both compactions, so no list entry is left naming a slot that is free again. The
  // updating mark is still up, as dropping callbacks may destroy objects that call back into the
  // manager.
  FlushReleases();
  --updating_;
}

void TweenManager::Prefetch(size_t i, size_t n) const {
  // The step is bound by memory, not arithmetic: ask for the slots a little ahead, and
  // for the lifetime tokens and transforms of the ones nearer (their slots have arrived).
  constexpr size_t kSlotsAhead = 12;
  constexpr size_t kPartsAhead = 6;
  if (i + kSlotsAhead < n) {
    const char* p = reinterpret_cast<const char*>(&At(active_[i + kSlotsAhead]));
    __builtin_prefetch(p);
    __builtin_prefetch(p + 64);
    __builtin_prefetch(p + 128);
  }
  // At i = 6 this reads slot 12, whose memory was asked for at i = 0; reading it any sooner would
  // wait for the very fetch meant to be avoided.
  if (i + kPartsAhead < n) {
    const Slot& a = At(active_[i + kPartsAhead]);
    if (a.ownerToken) __builtin_prefetch(a.ownerToken);
    if (a.targetToken) __builtin_prefetch(a.targetToken);
    if (a.transform) __builtin_prefetch(a.transform, 1);
  }
}

bool TweenManager::FireHook(Slot& s, uint32_t generation, Hook hook) {
  if (!Same(s, generation)) return false;
  auto& fn = s.hooks[static_cast<int>(hook)];
  if (fn) {
    // Moved out while it runs, so that the callback may replace it (or end the tween).
    std::function<void()> run = std::move(fn);
    fn = nullptr;
    run();
    // Put back unless the callback set a new one or cleared it.
    if (!fn && (s.hookMask & (1u << static_cast<int>(hook)))) fn = std::move(run);
  }
  // False tells the caller that the tween has ended and that it must stop working on it.
  return Same(s, generation);
}

bool TweenManager::ChildrenAlive(const Slot& seq) const {
  // A tween killed out of the sequence no longer ties it to its target.
  for (const Entry& e : seq.entries)
    if (e.child != kNone && At(e.child).state == State::Alive && !LifetimeOk(At(e.child))) return false;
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
      // Time beyond the delay is played, not lost: with a delay of 0.5, 0.4 already waited and a
      // step of 0.25, the tween starts 0.15 in.
      dt = s.delayElapsed - s.delay;
      s.delayElapsed = s.delay;
    }
    StartSlot(s, true);
    if (!Same(s, gen)) return;
  }
  Advance(s, dt);
}

bool TweenManager::StepWithinLoop(Slot& s, float dt) {
  // Most steps of most tweens: a running property tween that stays inside its loop. The
  // same sums as Step, Advance, Render and Apply, without their calls and branches; the
  // rest (starts, loop ends, endings, dead targets) goes the long way.
  if ((s.ownerToken && !s.ownerToken->alive) || (s.targetToken && !s.targetToken->alive)) return false;
  const float position = s.position + dt;
  // Nothing has been stored yet, and must not be before this point: Step would otherwise add dt
  // twice. A tween of zero length leaves here as well.
  if (!(position < s.duration)) return false;
  s.position = position;
  const uint32_t gen = s.generation;
  if (s.skipWrites) {
    Fire(s, gen, Hook::Update);
    return true;
  }
  const int loop = s.loopIndex;
  float u = s.duration > 0 ? position / s.duration : 1.0f;
  if (s.loopType == LoopType::Yoyo && (loop % 2) == 1) u = 1.0f - u;
  const float cycles = s.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
  const float e = s.useCurve ? EvalEase(s, u) : EaseValue(s.ease, u, s.overshoot);
  const bool full = (s.mask & s.fullMask) == s.fullMask;
  // Relies on the order of Prop: whatever sorts up to LocalScale and is neither LocalPosition nor
  // LocalScale is written as a world position.
  if (s.motion == Motion::Lerp && full && s.prop <= Prop::LocalScale) {
    Vector4 v;
    if (cycles == 0 && e == 1.0f) v = s.end;
    else if (cycles == 0 && e == 0.0f) v = s.start;
    else v = Add(s.start, Mul(s.change, cycles + e));
    Transform& t = *s.transform;
    if (s.prop == Prop::LocalPosition) t.SetLocalPosition(V3(v));
    else if (s.prop == Prop::LocalScale) t.SetLocalScale(V3(v));
    else t.SetPosition(V3(v));
  } else if ((s.motion == Motion::Slerp || s.motion == Motion::RotateFast) && s.prop == Prop::LocalRotation) {
    if (e == 1.0f) s.transform->SetLocalRotation(Q(s.end));
    else if (e == 0.0f) s.transform->SetLocalRotation(Q(s.start));
    else s.transform->SetLocalRotation(Quaternion::SlerpUnclamped(Q(s.start), Q(s.end), e));
  } else {
    Apply(s, e, cycles);
  }
  Fire(s, gen, Hook::Update);
  return true;
}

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
    // A loop of no length ends the tween even when it is infinite; taking zero off the position
    // would keep this loop running forever.
    const bool last = s.duration <= 0 || (!infinite && s.loopIndex + 1 >= s.loops);
    if (last) {
      s.position = s.duration;
      Finish(s, true);
      return;
    }
    // The exact end of the loop is written before its callbacks, so OnStepComplete sees the end
    // value however far the step went past it.
    Render(s, s.loopIndex, s.duration, true);
    if (!Fire(s, gen, Hook::Update) || !Fire(s, gen, Hook::StepComplete)) return;
    s.position -= s.duration;
    ++s.loopIndex;
    if (s.kind == Kind::Sequence) {
      // A yoyo sequence is left at its end, since the next loop plays back from there; the others
      // must begin again from the start state.
      if (s.loopType != LoopType::Yoyo) SeqRewind(s);
    } else if (s.position >= 2 * s.duration) {
      // A long hitch spanning many loops: skip the whole ones (yoyo keeps its parity).
      int skip = static_cast<int>(s.position / s.duration) - 1;
      // Infinite, length 1, index 1 and position 5.5: skip is 4, giving index 5 and position 1.5,
      // so one more whole loop is rendered before the remainder. Skipped loops run no callbacks.
      // With 4 loops in all, skip is cut to 2 and index 3 finishes normally.
      if (!infinite) skip = std::min(skip, s.loops - 1 - s.loopIndex);
      if (s.loopType == LoopType::Yoyo) skip &= ~1;
      if (skip > 0) {
        s.loopIndex += skip;
        s.position -= static_cast<float>(skip) * s.duration;
      }
    }
  }
}

Vector4 TweenManager::Read(Slot& s) {
  switch (s.prop) {
    case Prop::Position: return V(s.transform->position());
    case Prop::LocalPosition: return V(s.transform->localPosition());
    case Prop::LocalScale: return V(s.transform->localScale());
    case Prop::Rotation: return V(s.transform->rotation());
    case Prop::LocalRotation: return V(s.transform->localRotation());
    // Without a getter the tween starts from zero.
    case Prop::Custom: return s.get ? s.get() : Vector4{};
    // There is no property to read here, so the start value already in the slot stands.
    case Prop::Value: return s.start;
  }
  return {};
}

void TweenManager::Write(Slot& s, const Vector4& value) {
  if (s.skipWrites) return;
  // A callback earlier in this step may have destroyed the target.
  if ((s.ownerToken && !s.ownerToken->alive) || (s.targetToken && !s.targetToken->alive)) return;
  // With only some axes tweened, the others are read back at each write, so different code or
  // another tween can move them meanwhile.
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
    case Prop::Rotation: s.transform->SetRotation(Q(value)); break;
    case Prop::LocalRotation: s.transform->SetLocalRotation(Q(value)); break;
    case Prop::Custom:
      if (s.set) s.set(full || !s.get ? value : Merge(s.get(), value, s.mask));
      break;
    case Prop::Value:
      if (s.set) s.set(value);
      break;
  }
}

void TweenManager::StartSlot(Slot& s, bool withCallbacks) {
  const uint32_t gen = s.generation;
  s.started = true;
  if (s.kind == Kind::Sequence) {
    SeqDuration(s);
  } else if (s.kind == Kind::Property && !s.startFixed) {
    // Read at the start, not at creation, so changes made during the delay count.
    const Vector4 cur = Read(s);
    switch (s.motion) {
      case Motion::Lerp:
      case Motion::Jump:
        s.start = cur;
        // Axes outside the mask get their current value as the end, which makes their change zero.
        s.end = s.relative ? Add(cur, s.param) : Merge(cur, s.param, s.mask);
        break;
      case Motion::Slerp:
        s.start = cur;
        s.end = s.relative ? V(Q(cur) * Q(s.param)) : s.param;
        break;
      case Motion::RotateFast: {
        const Vector3 euler = s.relative ? Q(cur).EulerAngles() + V3(s.param) : V3(s.param);
        s.start = cur;
        s.end = V(Quaternion::Euler(euler));
        break;
      }
      case Motion::RotateEuler: {
        // Kept as plain angles, because a quaternion cannot tell 720° from 0° and the spins would
        // vanish.
        const Vector3 from = Q(cur).EulerAngles();
        s.start = V(from);
        s.end = V(s.relative ? from + V3(s.param) : V3(s.param));
        break;
      }
      case Motion::RotateWorldAdd:
      case Motion::RotateLocalAdd:
        s.start = cur;
        // These are angles, not an orientation: Apply works from start and change for the add
        // modes and does not read end.
        s.end = s.param;
        break;
      case Motion::Punch:
      case Motion::Shake:
        s.start = cur;
        s.end = cur;
        BuildOscillation(s);
        break;
    }
  }
  if (s.kind == Kind::Property) {
    const bool add = s.motion == Motion::RotateWorldAdd || s.motion == Motion::RotateLocalAdd;
    // Also needed when the start was fixed beforehand, hence outside the branch above.
    s.change = add ? s.param : Sub(s.end, s.start);
  }
  if (withCallbacks) Fire(s, gen, Hook::Start);
}

void TweenManager::BuildOscillation(Slot& s) {
  const float swings = std::round(static_cast<float>(s.vibrato) * s.duration);
  // At least 2, because the fading divides by n - 1. Vibrato 10 over 1.5 seconds gives 15 swings,
  // over 0.1 seconds 2.
  const int n = std::clamp(static_cast<int>(swings), 2, kMaxOscillations);
  s.keys.resize(static_cast<size_t>(n));
  const bool rotation = s.prop == Prop::Rotation || s.prop == Prop::LocalRotation;
  const uint8_t mask = rotation ? 0x7 : s.mask;
  if (s.motion == Motion::Punch) {
    // Out to the full punch, then swings of falling size, alternately past the start
    // (scaled by elasticity) and back on its side, and finally the start itself.
    for (int k = 0; k < n; ++k) {
      // With n = 5 and elasticity 0.5 the swings reach 1, -0.375, 0.5, -0.125 and 0 times the
      // strength.
      const float amp = 1.0f - static_cast<float>(k) / static_cast<float>(n - 1);
      const float side = (k % 2 == 0) ? 1.0f : -s.elasticity;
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
  // A direction has three parts, so a fourth axis with a strength gets no offset.
  dims = std::min(dims, 3);
  RandomSource& rnd = Random();
  const float r = s.randomness;
  float d1 = 1;
  float angle = 0;
  Vector3 d3{1, 0, 0};
  for (int k = 0; k < n; ++k) {
    Vector4 off{};
    if (k < n - 1 && dims > 0) {
      float dir[3] = {0, 0, 0};
      if (dims == 1) {
        // On one axis the sign flips each time and straying only shortens the swing: at 60 degrees
        // by a factor between 0.5 and 1.
        if (k == 0) d1 = rnd.Value() < 0.5f ? -1.0f : 1.0f;
        else d1 = (d1 < 0 ? 1.0f : -1.0f) * std::cos(rnd.Range(-r, r) * Mathf::Deg2Rad);
        dir[0] = d1;
      } else if (dims == 2) {
        angle = k == 0 ? rnd.Range(0.0f, 360.0f) : angle + 180.0f + rnd.Range(-r, r);
        dir[0] = std::cos(angle * Mathf::Deg2Rad);
        dir[1] = std::sin(angle * Mathf::Deg2Rad);
      } else {
        if (k == 0) {
          d3 = rnd.InsideUnitSphere().Normalized();
          // A zero vector cannot be normalized to length 1; this catches it and picks a fixed
          // direction.
          if (d3.SqrMagnitude() < 0.5f) d3 = {1, 0, 0};
        } else {
          const Vector3 back = -d3;
          // The axis is at right angles to the way back, so turning about it strays by exactly the
          // drawn angle. If the random vector is parallel to it, the product vanishes and a fixed
          // vector takes its place.
          Vector3 axis = Vector3::Cross(back, rnd.InsideUnitSphere()).Normalized();
          if (axis.SqrMagnitude() < 0.5f) axis = Vector3::Cross(back, Vector3{0.36f, 0.48f, 0.8f}).Normalized();
          d3 = (Quaternion::AngleAxis(rnd.Range(-r, r), axis) * back).Normalized();
        }
        dir[0] = d3.x;
        dir[1] = d3.y;
        dir[2] = d3.z;
      }
      const float amp = s.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(n - 1) : 1.0f;
      // dir is packed, so axes maps it back: with strength on x and z only, dir[1] goes to z. The
      // last key is skipped and stays zero, bringing the shake home even without fading.
      for (int a = 0; a < dims; ++a) Comp(off, axes[a]) = Comp(s.strength, axes[a]) * dir[a] * amp;
    }
    s.keys[k] = off;
  }
}

float TweenManager::EvalEase(const Slot& s, float u) const {
  if (s.useCurve) {
    if (s.curve.empty()) return u;
    // Progress is stretched over the curve's own time span: for keys from 2 to 4, u = 0.25 is
    // evaluated at 2.5.
    const float t0 = s.curve.startTime();
    return s.curve.Evaluate(t0 + u * (s.curve.endTime() - t0));
  }
  return EaseValue(s.ease, u, s.overshoot);
}

void TweenManager::Render(Slot& s, int loop, float position, bool withCallbacks) {
  const bool backward = s.loopType == LoopType::Yoyo && (loop % 2) == 1;
  if (s.kind == Kind::Sequence) {
    // Sequences are rendered even with skipWrites set, because moving through them also drives
    // their children.
    SeqGoto(s, backward ? s.duration - position : position, withCallbacks);
    return;
  }
  if (s.kind != Kind::Property || s.skipWrites) return;
  float u = s.duration > 0 ? position / s.duration : 1.0f;
  if (backward) u = 1.0f - u;
  // Each finished loop adds one whole change: from 10 to 15, halfway through loop index 2, the
  // value is 10 + 5 × 2.5 = 22.5.
  const float cycles = s.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
  Apply(s, EvalEase(s, u), cycles);
}

void TweenManager::Apply(Slot& s, float e, float cycles) {
  // Start + change × progress, landing exactly on the ends.
  auto lerp = [&]() -> Vector4 {
    // Returned as stored, since start + (end - start) can miss the end by a rounding error.
    if (cycles == 0 && e == 1.0f) return s.end;
    if (cycles == 0 && e == 0.0f) return s.start;
    return Add(s.start, Mul(s.change, cycles + e));
  };
  const bool rotation = s.prop == Prop::Rotation || s.prop == Prop::LocalRotation;
  switch (s.motion) {
    case Motion::Lerp: Write(s, lerp()); return;
    case Motion::Jump: {
      Vector4 v = lerp();
      if (e > 0.0f && e < 1.0f) {
        // Each hop is a parabola over its share of the progress, peaking at jumpPower.
        float f = e * static_cast<float>(s.numJumps);
        // The fraction is the place within the current hop: with 2 jumps, e = 0.25 gives f = 0.5,
        // the top, where the term below adds exactly jumpPower.
        f -= std::floor(f);
        v.y += s.jumpPower * 4.0f * f * (1.0f - f);
      }
      Write(s, v);
      return;
    }
    case Motion::Punch:
    case Motion::Shake: {
      // An ease may overshoot, but there are no keys outside 0 to 1.
      const float u = Mathf::Clamp01(e);
      if (u >= 1.0f || s.keys.empty()) {
        Write(s, s.start);
        return;
      }
      const int n = static_cast<int>(s.keys.size());
      // With 5 keys and u = 0.5, x is 2.5: halfway from keys[1] to keys[2]. The first swing leaves
      // from zero, which is not stored as a key.
      const float x = u * static_cast<float>(n);
      const int i = std::min(static_cast<int>(x), n - 1);
      const float f = x - static_cast<float>(i);
      const Vector4 from = i == 0 ? Vector4{} : s.keys[i - 1];
      const Vector4& to = s.keys[i];
      // The first swing leaves fast; the others turn smoothly at each end.
      const float shaped = i == 0 ? OutQuadShape(f) : InOutSineShape(f);
      const Vector4 off = Add(from, Mul(Sub(to, from), shaped));
      if (rotation) Write(s, V(Q(s.start) * Quaternion::Euler(V3(off))));
      else Write(s, Add(s.start, off));
      return;
    }
    case Motion::Slerp:
    case Motion::RotateFast:
      if (e == 1.0f) Write(s, s.end);
      else if (e == 0.0f) Write(s, s.start);
      else Write(s, V(Quaternion::SlerpUnclamped(Q(s.start), Q(s.end), e)));
      return;
    case Motion::RotateEuler: Write(s, V(Quaternion::Euler(V3(lerp())))); return;
    case Motion::RotateWorldAdd: {
      if (cycles == 0 && e == 0.0f) { Write(s, s.start); return; }
      // The added turn stands on the left of the start rotation, so it goes about the world axes;
      // the local mode below puts it on the right.
      Write(s, V(Quaternion::Euler(V3(Mul(s.change, cycles + e))) * Q(s.start)));
      return;
    }
    case Motion::RotateLocalAdd: {
      if (cycles == 0 && e == 0.0f) { Write(s, s.start); return; }
      Write(s, V(Q(s.start) * Quaternion::Euler(V3(Mul(s.change, cycles + e)))));
      return;
    }
  }
}

}  // namespace rs
