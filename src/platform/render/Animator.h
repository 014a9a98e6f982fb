#pragma once
// Plays the stickman's clips on its bones. States are named after their clips
// ("Idle", "Run", "Dance", "Hit", "Die"); a trigger of the same name moves to
// that state with a short cross-fade at the animator's next step. One-shot states
// either return to the state that looped before them ("Hit") or hold their last
// pose ("Die"). A disabled animator leaves the bones alone, so that tweens or
// game code can pose them.
//
// The animator steps in LateUpdate, after the game's updates and the tweens; it
// finds the bones through the first skinned renderer on its object or below. Its
// clock, states and fades run every frame, but the pose reaches the bones only
// when they are drawn (DrawDeferred: the renderer asks before it reads the world),
// when the animator is switched off, or when code asks for it (UpdatePose): a
// figure nothing draws costs no bone writes.
#include <string>
#include <string_view>

#include "platform/assets/Fields.h"
#include "platform/render/DrawDeferred.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/StickmanClips.h"
#include "platform/render/StickmanRig.h"
#include "platform/scene/Component.h"

namespace rs {

class Animator : public Component, public DrawDeferred {
 public:
  static void DeclareFields(FieldList<Animator>& f);

  AnimatorController controller = AnimatorController::Stickman;
  /// The state played from the start.
  std::string defaultState = "Idle";
  /// Playback speed (1: as authored).
  float speed = 1.0f;
  /// Seconds of cross-fade between states.
  float crossFadeTime = 0.15f;
  /// Start looping clips at a different point for each figure, so crowds do not move in step.
  bool randomStartPhase = true;

  /// Moves to the state of that name at the next step (a state already playing
  /// keeps playing, except a one-shot, which restarts). Unknown names are logged.
  void SetTrigger(std::string_view name);
  /// Forgets a trigger that has not been taken yet.
  void ResetTrigger(std::string_view name);
  /// Switches to a state at once, without a fade, at a fraction of its length.
  void Play(std::string_view state, float normalizedTime = 0.0f);
  /// Switches to a state at once, fading over `seconds`.
  void CrossFade(std::string_view state, float seconds);

  /// The state playing ("Idle"); empty before the first step.
  std::string_view currentState() const;
  /// Time into the current state, in lengths of its clip (a loop goes past 1).
  float normalizedTime() const;
  bool isInTransition() const { return fadeLeft_ > 0.0f; }
  bool HasState(std::string_view name) const;

  /// Advances by `seconds` of game time; the new pose waits for the next draw.
  void Step(float seconds);
  /// Writes the pose of the last step to the bones now, if it has not reached them
  /// yet: for code about to read the bones.
  void UpdatePose() { CatchUpNow(); }
  /// The pose of the last step has not reached the bones yet.
  bool isPosePending() const { return isDeferred(); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  bool Enter(const StickmanClip* clip, float startTime, float fade);
  const StickmanRig::Bones* FindBones();
  void Apply(const StickmanRig::Bones& bones, const StickmanPose& pose);
  const StickmanPose& Pose();
  void CatchUp() override;

  const StickmanClip* clip_ = nullptr;
  const StickmanClip* lastLoop_ = nullptr;
  const StickmanClip* trigger_ = nullptr;
  float time_ = 0.0f;
  float fadeLeft_ = 0.0f, fadeLength_ = 0.0f;
  StickmanPose fadeFrom_;
  // The pose of the last step, as what it is made of: the clip sampled at a time,
  // blended from fadeFrom_ by a weight while fading. pose_ holds it once worked out.
  const StickmanClip* poseClip_ = nullptr;
  float poseTime_ = 0.0f;
  float poseWeight_ = 0.0f;
  bool poseBlends_ = false;
  bool poseReady_ = false;  // pose_ is the pose of the last step (the bones have it once it is no longer deferred)
  StickmanPose pose_;
  bool havePose_ = false;
  bool fadeInFromBones_ = false;
  Ref<SkinnedMeshRenderer> skin_;
  StickmanRig::Bones ownBones_{};
};

}  // namespace rs
