#pragma once
// Runs the demo scene ("Demo"): fills the track with a crowd of stickmen that
// run, idle and dance, keeps the leader running down the track, cuts between
// the virtual cameras every few seconds (so every camera blend shows), fires a
// confetti burst ahead of the leader with a little camera shake, and puts the
// giant through its clips. The scene file holds only engine components; the
// program attaches the director when a scene named "Demo..." has loaded.
#include <string_view>
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/render/Animator.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Coroutine.h"

namespace rs {

class DemoDirector : public Component {
 public:
  static void DeclareFields(FieldList<DemoDirector>& f);

  int crowd = 20;              ///< stickmen placed along the track (besides the leader)
  float runSpeed = 7.0f;       ///< the leader's speed, units a second
  float trackStart = 0.0f, trackEnd = 150.0f;
  float cameraSeconds = 4.0f;  ///< time on each virtual camera
  float burstSeconds = 2.5f;   ///< time between confetti bursts
  float shake = 0.6f;          ///< camera shake of a burst (noise amplitude)
  std::vector<Color> palette{{1.0f, 0.55f, 0.45f, 1}, {0.45f, 0.7f, 1.0f, 1}, {1.0f, 0.8f, 0.3f, 1},
                             {0.55f, 0.85f, 0.5f, 1}, {0.8f, 0.6f, 1.0f, 1}, {1.0f, 0.6f, 0.8f, 1}};

  /// Crowd size for every demo scene loaded from now on (the --stickmen flag); -1: the scene's.
  static void SetCrowdSize(int count);
  /// Widgets (at least) in the demo's panel from now on (the --widgets flag): copies
  /// of the money counter are added until there are; -1: the panel as it is.
  static void SetWidgetCount(int count);
  /// Attaches a director to every scene named "Demo..." when it loads (once per program).
  static void AttachOnLoad();
  /// True for the scenes a director is attached to ("Demo...").
  static bool IsDemoScene(std::string_view name) { return name.starts_with("Demo"); }

  void Start() override;
  void Update() override;

 private:
  void SpawnCrowd();
  void AddWidgets(int target);
  void NextCamera();
  void Burst();
  Coroutine GiantShow();

  Ref<GameObject> leader_;
  Ref<Animator> giant_;
  std::vector<Ref<VirtualCamera>> cameras_;
  std::vector<Ref<GameObject>> runners_;
  int camera_ = 0;
  float cameraTimer_ = 0, burstTimer_ = 0;
  float shakeLeft_ = 0;
};

}  // namespace rs
