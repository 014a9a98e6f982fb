/*
 * Every operation here finds the handle's manager, resolves the handle to its slot, and returns a
 * neutral value or does nothing when either lookup fails. Queries read the slot, controls pass it
 * to the manager, and settings store fields in it. Some settings lock once the tween has started
 * or its endpoints are fixed, so their order relative to From() matters. From() goes further than
 * the other settings, as it also writes the property at once.
 */
#include "platform/tween/TweenHandle.h"

#include <algorithm>
#include <utility>

#include "platform/tween/TweenSlot.h"

namespace rs {

// ================================================================ reading and controlling

bool TweenHandle::IsActive() const {
  TweenManager* m = TweenManager::ManagerOf(*this);
  return m && m->Resolve(*this);
}

bool TweenHandle::IsPlaying() const {
  TweenManager* m = TweenManager::ManagerOf(*this);
  auto* s = m ? m->Resolve(*this) : nullptr;
  // Only the pause flag counts, so a tween still waiting out its delay reports true.
  return s && !s->paused;
}

float TweenHandle::Elapsed(bool includeLoops) const {
  TweenManager* m = TweenManager::ManagerOf(*this);
  auto* s = m ? m->Resolve(*this) : nullptr;
  if (!s || !s->started) return 0;
  // Position counts within the current loop: with duration 0.5, loopIndex 2 and position 0.2 the
  // total is 1.2.
  return s->position + (includeLoops ? static_cast<float>(s->loopIndex) * s->duration : 0.0f);
}

float TweenHandle::Duration(bool includeLoops) const {
  TweenManager* m = TweenManager::ManagerOf(*this);
  auto* s = m ? m->Resolve(*this) : nullptr;
  if (!s) return 0;
  // An unstarted sequence has its length worked out here, before the duration field is read below.
  if (s->kind == Kind::Sequence && !s->started) m->SeqDuration(*s);
  if (!includeLoops) return s->duration;
  // -1 stands for endless; otherwise 3 loops of 0.5 give 1.5.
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
  // A slot already finishing is killed instead, so a Kill(true) from within its own ending does
  // not complete it a second time.
  if (complete && !s->finishing) m->CompleteSlot(*s, true);
  else m->KillSlot(*s, true);
}

void TweenHandle::Complete(bool withCallbacks) const {
  TweenManager* m = TweenManager::ManagerOf(*this);
  // A tween inside a sequence is controlled through the sequence.
  if (auto* s = m ? m->Resolve(*this) : nullptr; s && s->topLevel) m->CompleteSlot(*s, withCallbacks);
}

// Settings: each resolves the handle and does nothing for an ended tween.
#define RS_TWEEN_SLOT_OR_RETURN                                \
  TweenManager* m = TweenManager::ManagerOf(*this);            \
  auto* s = m ? m->Resolve(*this) : nullptr;                   \
  if (!s) return

void TweenHandle::DoSetEase(Ease ease, float overshoot) const {
  RS_TWEEN_SLOT_OR_RETURN;
  s->ease = ease;
  s->overshoot = overshoot;
  // The last of ease and curve to be set wins; the stored curve stays but is no longer selected.
  s->useCurve = false;
}

void TweenHandle::DoSetCurve(const AnimationCurve& curve) const {
  RS_TWEEN_SLOT_OR_RETURN;
  s->curve = curve;
  s->useCurve = true;
}

void TweenHandle::DoSetDelay(float seconds) const {
  RS_TWEEN_SLOT_OR_RETURN;
  if (!s->started) s->delay = TweenManager::Build::Sanitize(seconds);
}

void TweenHandle::DoSetLoops(int loops, LoopType type) const {
  RS_TWEEN_SLOT_OR_RETURN;
  if (loops == 0) loops = 1;
  // Every negative count is stored as -1, so -5 means endless, and inside a sequence it then
  // becomes 1.
  if (loops < 0) loops = -1;
  if (loops < 0 && !s->topLevel) {
    Log::Error("Tweens: a tween inside a sequence cannot loop forever; it plays once");
    loops = 1;
  }
  s->loops = loops;
  s->loopType = type;
}

void TweenHandle::DoSetRelative(bool relative) const {
  RS_TWEEN_SLOT_OR_RETURN;
  // Once the start is fixed the endpoints were computed with the old flag, so changing it would no
  // longer match them.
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
  // The manager keeps top-level targets in a separate array by active place, which must agree with
  // the slot's own target.
  if (s->topLevel) m->activeTargets_[m->ActivePlace(*s)] = target;
  else m->RetargetNested(*s);
  // The token is kept only when the target's life differs from the owner's; with no target, or a
  // shared life, it is null.
  s->targetToken = target && target->lifeToken() != s->ownerToken ? target->lifeToken() : nullptr;
}

void TweenHandle::DoSetIgnoreTimeScale(bool ignore) const {
  RS_TWEEN_SLOT_OR_RETURN;
  s->ignoreTimeScale = ignore;
}

void TweenHandle::DoSetHook(Hook hook, std::function<void()> fn) const {
  RS_TWEEN_SLOT_OR_RETURN;
  const uint8_t bit = static_cast<uint8_t>(1u << static_cast<int>(hook));
  // Each hook has one bit: hook index 2 uses value 4. An empty function clears the bit, keeping
  // mask and stored functions in step.
  s->hookMask = fn ? (s->hookMask | bit) : (s->hookMask & ~bit);
  s->hooks[static_cast<int>(hook)] = std::move(fn);
}

void TweenHandle::DoSetPictureOnly() const {
  RS_TWEEN_SLOT_OR_RETURN;
  // Transform tweens only: a setter may feed the game.
  if (s->kind == Kind::Property && s->transform) s->skipWrites = SceneGraph::nothingDraws();
}

void TweenHandle::DoFrom() const {
  RS_TWEEN_SLOT_OR_RETURN;
  if (s->started || s->kind != Kind::Property) return;
  // Both ends are already known, so they swap: 0 to 1 becomes 1 to 0 with change -1, and 1 is
  // written immediately.
  if (s->prop == Prop::Value) {
    std::swap(s->start, s->end);
    s->change = Sub(s->end, s->start);
    m->Write(*s, s->start);
    return;
  }
  // A repeated From() must stop here, since the property now sits at the start value and would be
  // read as the end.
  if (s->startFixed || !m->LifetimeOk(*s)) return;
  const Vector4 cur = m->Read(*s);
  switch (s->motion) {
    case Motion::Lerp:
    case Motion::Jump:
      // The current value becomes the end. Relative, a current 5 with parameter 2 runs from 7 back
      // to 5.
      s->start = s->relative ? Add(cur, s->param) : Merge(cur, s->param, s->mask);
      s->end = cur;
      break;
    case Motion::Slerp:
      s->start = s->relative ? V(Q(cur) * Q(s->param)) : s->param;
      s->end = cur;
      break;
    case Motion::RotateFast: {
      const Vector3 euler = s->relative ? Q(cur).EulerAngles() + V3(s->param) : V3(s->param);
      // As a quaternion the start keeps only an orientation, so 720 degrees is the same as 0.
      s->start = V(Quaternion::Euler(euler));
      s->end = cur;
      break;
    }
    case Motion::RotateEuler: {
      const Vector3 now = Q(cur).EulerAngles();
      // Angles stay as Euler numbers so full turns survive: from 720 to a current 0 the change is
      // -720.
      s->start = V(s->relative ? now + V3(s->param) : V3(s->param));
      s->end = V(now);
      break;
    }
    default:
      Log::Error("Tweens: From() does not apply to punches, shakes and added rotations");
      // Returning before the start is fixed leaves these motions as they were.
      return;
  }
  s->startFixed = true;
  s->change = Sub(s->end, s->start);
  // Applying progress 0 shows the start pose now, even under a delay; start, end and change must
  // be set first.
  m->Apply(*s, 0.0f, 0.0f);
}

}  // namespace rs
