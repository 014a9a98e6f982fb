#pragma once
// What the stand-in services put on the screen, drawn with the game's own
// widgets on a canvas above every scene (and so present, though not drawn, in
// the headless program): an interstitial or a rewarded video is a full-screen
// panel with a title and a countdown, the rewarded one with a close button that
// ends it early without the reward; the loaded banner is a strip at the bottom
// of the screen; the store's review dialog is a small panel with a "Not now"
// button (it also closes by itself after a few seconds). The panels only show
// the stand-ins' state; the stand-ins decide and send every report.
#include <cstdint>

#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace rs {

class Button;
class GameObject;
class SceneGraph;
class Text;

class ServiceOverlays : public Component {
 public:
  /// Creates the overlay canvas in `world`; it survives scene loads.
  static ServiceOverlays* Attach(SceneGraph& world);

  void Update() override;

  /// Seconds the review dialog stays before it closes by itself.
  static constexpr float kReviewDialogSeconds = 5.0f;

  /// How many times each overlay opened (the headless program counts what it cannot draw).
  int adPanelsShown = 0;
  int bannersShown = 0;
  int reviewDialogsShown = 0;

 private:
  void Build();

  Ref<GameObject> adPanel;
  Ref<Text> adTitle;
  Ref<Text> adCountdown;
  Ref<GameObject> adRewardNote;
  Ref<GameObject> adClose;
  Ref<GameObject> banner;
  Ref<GameObject> reviewDialog;
  int shownSeconds = -1;
  int shownKind = 0;
  bool reviewOpen = false;
  float reviewOpenFor = 0.0f;
};

}  // namespace rs
