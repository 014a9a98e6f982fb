#pragma once
// A ramp that lies folded on the track until the gun reaches the ramp's weapon
// tier (index 7): then it rises upright, turns blue and its arrows run, and
// running onto it launches the runner forward `jumpRange` units in an arc.
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Math.h"
#include "platform/scene/Coroutine.h"
#include "player/Interractable.h"

namespace rs {

class SpriteRenderer;

class JumpRamp : public Interractable {
 public:
  static void DeclareFields(FieldList<JumpRamp>& f);

  /// The weapon tier that opens every ramp.
  static constexpr int kAvailableGunIndex = 7;
  /// Seconds the ramp takes to rise.
  static constexpr float kRiseSeconds = 1.2f;
  /// The ramp's colour once it is open.
  static constexpr Color kAvailableColor{0.0f, 0.66f, 1.0f, 1.0f};
  /// The colour an arrow lights up in.
  static constexpr Color kArrowColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};

  /// The arrow marks on the ramp, lit one after another.
  std::vector<Ref<SpriteRenderer>> arrows;
  /// The ease of the rise.
  AnimationCurve jumpCurve;
  /// Height of the runner's arc, units.
  float jumpHeight = 0;
  /// Seconds of the jump.
  float jumpTime = 0;
  /// Units the runner is carried forward.
  float jumpRange = 0;

  /// Creation step: listens to the gun's tier changes.
  void Awake() override;
  /// The arrows start running.
  void Start() override;
  /// The lit arrows fade back to white.
  void Update() override;
  /// The gun moved to tier `gunIndex`: at the ramp's tier the ramp opens.
  void HandleAvailability(int gunIndex);
  /// The runner's jump.
  void Interract(Transform& interractor) override;

  /// The ramp has opened.
  bool IsAvailable() const { return available_; }

 private:
  Coroutine ArrowAnimation();
  void RestartArrows();
  CoroutineHandle arrowsRun_;
  // When each arrow lit up (game time; below 0: fading done). The fade is stepped
  // here rather than by a colour tween, which would allocate its setter every time
  // an arrow lights up, several times a second for as long as the ramp stands.
  std::vector<float> litAt_;
  bool available_ = false;
};

}  // namespace rs
