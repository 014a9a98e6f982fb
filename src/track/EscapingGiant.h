#pragma once
// A giant that the gun shoots at: every hit flashes it white and shrinks it
// toward size 2; at 70 % health or less it turns and runs 56 units down the track
// (once); it sheds stickmen for the runner to collect, keeping the share not yet
// shed just below the share of health left, and all of the rest when it dies.
// It does not hurt the runner.
#include "platform/assets/Fields.h"
#include "platform/assets/TemplateRef.h"
#include "platform/math/Math.h"
#include "track/Breakable.h"

namespace rs {

class Animator;
class MeshRenderer;

class EscapingGiant : public Breakable {
 public:
  static void DeclareFields(FieldList<EscapingGiant>& f);

  /// The one identity all giants' hit flashes share.
  static constexpr const char* kFlashTweenId = "EscapingGiant.Flash";
  /// The body's colour once dead.
  static constexpr Color kDeadColor{0.4f, 0.4f, 0.4f, 1.0f};
  /// Share of health at or below which it runs.
  static constexpr float kEscapeShare = 0.7f;
  /// How far and how long it runs.
  static constexpr float kEscapeDistance = 56.0f;
  static constexpr float kEscapeSeconds = 4.0f;

  /// Scale of the giant at full health.
  float giantSize = 4;
  /// The giant's body (flash and death colour).
  Ref<MeshRenderer> giantRenderer;
  /// `health` when initialised.
  int startHealth = 0;
  /// Triggers "Hit", "Run", "Idle", "Die".
  Ref<Animator> giantAnimator;
  /// The body's colour when initialised.
  Color _startColor = Color::white();
  /// The escape run has started.
  bool isMoving = false;
  /// The part that turns about to run.
  Ref<Transform> giantTransform;
  /// Stickmen still to shed.
  int rewardStickmanAmount = 0;
  /// `rewardStickmanAmount` when initialised.
  int startStickmanCount = 0;
  /// The stickman that is shed.
  TemplateRef collectableStickman;

  /// Creation step: Init.
  void Awake() override;
  void Init() override;
  void TakeDamage(int damage) override;
  /// The giant does not hurt the runner.
  void Interract(Transform&) override {}
  void OnDestroyed() override {}
  /// Sheds stickmen while the share still to shed is at least the share of health left.
  void HandleStickmanSpawn();

 private:
  void Trigger(const char* name);
  void SetBodyColor(Color c);
  void Escape();
  void Die();
  float HealthShare() const;
};

}  // namespace rs
