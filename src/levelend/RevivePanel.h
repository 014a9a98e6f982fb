#pragma once
// The revive offer after the last stickman is lost: a panel counting down from 5
// to 0 over a draining ring, with a rewarded-video button. Watching the video to
// its reward revives the run; skipping, or letting the count run out, ends the
// level (a failure during the run, a success on the level-end road). While the
// count runs the gun holds its fire. The panel starts hidden.
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/scene/Coroutine.h"
#include "platform/scene/MonoSingleton.h"
#include "services/RewardedRequest.h"

namespace rs {

class Button;
class CanvasGroup;
class Image;
class Text;

class RevivePanel : public MonoSingleton<RevivePanel> {
 public:
  static void DeclareFields(FieldList<RevivePanel>& f);

  /// The draining countdown ring (a filled image).
  Ref<Image> fillerImage;
  /// The number counting down.
  Ref<Text> countdownText;
  /// The revive-by-video button.
  Ref<Button> rewardedButton;
  /// The panel's group: its alpha, and whether it takes input (found on the panel's own
  /// object when it first runs).
  Ref<CanvasGroup> canvasGroup;

  void Start() override;

  /// Opens the panel and starts the count (or ends the level at once when revive is
  /// switched off). While a count runs, another call changes nothing.
  void StartCountDown();
  /// The video button.
  void OpenRewardedVideoRevive();
  /// The skip button: the panel closes and the level ends.
  void Skip();
  /// The video's reward: the panel closes and the run goes on.
  void Revive();
  /// Stops the count and closes the panel.
  void FinishGame();

  /// True from StartCountDown until the count ends, the player skips or revives.
  bool counting() const { return counting_; }

  static constexpr int kCountFrom = 5;
  static constexpr float kFadeSeconds = 0.2f;

  /// The revive offer's names: its three events and "Ad Not Loaded.".
  static const RewardedOffer& Offer();

 private:
  Coroutine CountDown();
  void ShowNumber(int n);
  void Fade(float alpha);
  void SetInteractive(bool on);
  CanvasGroup* Group();

  RewardedRequest video_;
  CoroutineHandle count_;
  bool counting_ = false;
};

}  // namespace rs
