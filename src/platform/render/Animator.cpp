/*
 * Runs a figure's clip clock, triggers and fades at each step, but records only which clip, time
 * and blend weight make up the pose. Pose() samples and blends that record when it is first
 * needed, and CatchUp writes the result to the bones. Every state change goes through Enter, which
 * takes the current pose as the start of a fade. Disabling writes a pending pose out before
 * cancelling the deferral.
 */
#include "platform/render/Animator.h"

#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace rs {

void Animator::DeclareFields(FieldList<Animator>& f) {
  f.Add("controller", &Animator::controller)
      .Add("defaultState", &Animator::defaultState)
      .Add("speed", &Animator::speed)
      .Add("crossFadeTime", &Animator::crossFadeTime)
      .Add("randomStartPhase", &Animator::randomStartPhase);
}

RS_REGISTER_COMPONENT(Animator);

namespace {
// A fixed fraction per figure, from its id (the same every run).
float StartFraction(uint64_t id) {
  uint64_t z = id * 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 29)) * 0xBF58476D1CE4E5B9ull;
  // Sixteen bits of the mixed id over 65536 give a fraction from 0 up to but not including 1; bits
  // worth 0x8000 give 0.5.
  return float((z >> 40) & 0xFFFF) / 65536.0f;
}
}  // namespace

void Animator::OnEnable() {
  // Poses written while disabled (by tweens or the game) are where the fade back starts.
  if (havePose_) fadeInFromBones_ = true;
}

void Animator::OnDisable() {
  // Whoever poses the bones next (a tween, the game) starts from the pose they
  // would have had; a figure being destroyed is not looked at again.
  if (!gameObject().isBeingDestroyed()) UpdatePose();
  CancelDeferred();
}

void Animator::OnDestroy() { CancelDeferred(); }

bool Animator::HasState(std::string_view name) const { return StickmanClips::Find(controller, name) != nullptr; }

std::string_view Animator::currentState() const { return clip_ ? std::string_view(clip_->name) : std::string_view(); }

float Animator::normalizedTime() const { return clip_ && clip_->length > 0 ? time_ / clip_->length : 0.0f; }

void Animator::SetTrigger(std::string_view name) {
  const StickmanClip* c = StickmanClips::Find(controller, name);
  if (!c) {
    Log::Error("Animator on " + gameObject().name() + ": no state \"" + std::string(name) + "\"");
    return;
  }
  // There is one slot, so a second trigger set before the next step replaces the first.
  trigger_ = c;
}

void Animator::ResetTrigger(std::string_view name) {
  if (trigger_ && name == trigger_->name) trigger_ = nullptr;
}

void Animator::Play(std::string_view state, float normalizedTime) {
  const StickmanClip* c = StickmanClips::Find(controller, state);
  if (!c) {
    Log::Error("Animator on " + gameObject().name() + ": no state \"" + std::string(state) + "\"");
    return;
  }
  // The fraction becomes seconds: 0.5 of a 2-second clip starts at 1 second.
  Enter(c, normalizedTime * c->length, 0.0f);
}

void Animator::CrossFade(std::string_view state, float seconds) {
  const StickmanClip* c = StickmanClips::Find(controller, state);
  if (!c) {
    Log::Error("Animator on " + gameObject().name() + ": no state \"" + std::string(state) + "\"");
    return;
  }
  Enter(c, 0.0f, seconds);
}

bool Animator::Enter(const StickmanClip* clip, float startTime, float fade) {
  if (clip_ && havePose_ && fade > 0.0f) {
    // Pose() must finish the recorded pose before fadeFrom_ is overwritten, because that pose may
    // itself blend from the old fadeFrom_. It then stays cached, so a fade that interrupts another
    // starts from the blended pose without a jump.
    fadeFrom_ = Pose();
    fadeLeft_ = fadeLength_ = fade;
  } else {
    fadeLeft_ = fadeLength_ = 0.0f;
  }
  clip_ = clip;
  // Remembered so that a one-shot marked as returning knows which loop to go back to.
  if (clip->loop) lastLoop_ = clip;
  time_ = startTime;
  return true;
}

const StickmanRig::Bones* Animator::FindBones() {
  if (!skin_) skin_ = GetComponentInChildren<SkinnedMeshRenderer>(true);
  if (SkinnedMeshRenderer* skin = skin_.Get())
    if (const StickmanRig::Bones* b = skin->bones()) return b;
  // Used when there is no skinned renderer or it has no bones; the skeleton is then resolved again
  // on each call, into ownBones_.
  Transform* hips = transform().Find("Hips");
  if (hips && StickmanRig::Resolve(*hips, ownBones_)) return &ownBones_;
  return nullptr;
}

void Animator::Apply(const StickmanRig::Bones& bones, const StickmanPose& pose) {
  for (int i = 0; i < StickmanRig::kBoneCount; ++i) bones[i]->SetLocalRotation(pose.rotations[i]);
  // Only bone 0 gets a position, as an offset from its rest place; the others are posed by
  // rotation alone.
  bones[0]->SetLocalPosition(StickmanRig::RestPosition(0) + pose.hipsOffset);
}

const StickmanPose& Animator::Pose() {
  if (!poseReady_ && poseClip_) {
    StickmanPose target;
    poseClip_->sample(poseTime_, target);
    pose_ = poseBlends_ ? StickmanPose::Blend(fadeFrom_, target, poseWeight_) : target;
    poseReady_ = true;
  }
  return pose_;
}

void Animator::CatchUp() {
  const StickmanPose& pose = Pose();  // worked out even without bones: a fade may start from it
  if (const StickmanRig::Bones* bones = FindBones()) Apply(*bones, pose);
}

void Animator::Step(float seconds) {
  if (!clip_) {
    const StickmanClip* first = StickmanClips::Find(controller, defaultState);
    if (!first) first = StickmanClips::All(controller).data();
    // The start is spread over the whole loop: a fraction of 0.25 on a 2-second clip begins at 0.5
    // seconds. One-shots begin at 0.
    float start = (randomStartPhase && first->loop) ? StartFraction(instanceId()) * first->length : 0.0f;
    Enter(first, start, 0.0f);
  }
  if (trigger_) {
    const StickmanClip* next = trigger_;
    trigger_ = nullptr;
    // A loop that is already playing ignores its own trigger, as re-entering would jump it back to
    // its start.
    if (next != clip_ || !next->loop) Enter(next, 0.0f, crossFadeTime);
  }
  const StickmanRig::Bones* bones = FindBones();
  float dt = seconds * speed;
  time_ += dt;
  if (!clip_->loop && time_ >= clip_->length) {
    // The returning loop restarts at 0, and any time past the one-shot's end is dropped. Without
    // an earlier loop to return to, the last pose is held.
    if (clip_->returns && lastLoop_) Enter(lastLoop_, 0.0f, crossFadeTime);
    else time_ = clip_->length;  // holds its last pose
  }
  if (clip_->loop && clip_->length > 0 && time_ > 1000.0f * clip_->length)
    time_ = std::fmod(time_, clip_->length);  // keeps float precision on long runs
  // The clock and state have moved on by now; only recording a pose and advancing the fade need
  // bones.
  if (!bones) return;

  if (fadeInFromBones_) {
    fadeInFromBones_ = false;
    UpdatePose();  // the bones as the last step left them
    for (int i = 0; i < StickmanRig::kBoneCount; ++i) fadeFrom_.rotations[i] = (*bones)[i]->localRotation();
    // The reverse of what Apply does: the rest position is taken off, so the offset can be blended
    // with those of sampled poses.
    fadeFrom_.hipsOffset = (*bones)[0]->localPosition() - StickmanRig::RestPosition(0);
    fadeLeft_ = fadeLength_ = crossFadeTime;
  }
  poseClip_ = clip_;
  poseTime_ = time_;
  // Decided before the fade time is reduced, so the step that ends a fade still blends, at weight
  // 1.
  poseBlends_ = fadeLeft_ > 0.0f;
  if (poseBlends_) {
    fadeLeft_ = std::max(0.0f, fadeLeft_ - dt);
    // The weight is the share of the new clip: a 0.15-second fade after a first step of 0.05 has
    // 0.10 left and a weight of one third.
    poseWeight_ = fadeLength_ > 0 ? 1.0f - fadeLeft_ / fadeLength_ : 1.0f;
  }
  // The record has changed, so a cached pose is out of date and must be worked out again at the
  // next request.
  poseReady_ = false;
  havePose_ = true;
  DeferToDraw(gameObject().world());
}

void Animator::LateUpdate() { Step(Time::deltaTime()); }

}  // namespace rs
