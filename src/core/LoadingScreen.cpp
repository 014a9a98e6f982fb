/*
 * Runs two independent things from Start: an asynchronous scene load and a coroutine that tweens
 * the bar's fill in three timed steps, neither reading the other's progress.
 */
#include "core/LoadingScreen.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/SceneManager.h"
#include "platform/scene/Random.h"
#include "platform/tween/Tween.h"

namespace rs {
namespace {
constexpr float kStepSeconds = 1.5f;
// Half a second more than the last 1.5 s fill, so that tween ends before the coroutine does.
constexpr float kLastWaitSeconds = 2.0f;
}  // namespace

void LoadingScreen::DeclareFields(FieldList<LoadingScreen>& f) { f.Add("loadingImage", &LoadingScreen::loadingImage); }

void LoadingScreen::Start() {
  load_ = SceneManager::LoadSceneAsync(kNextScene);
  StartCoroutine(FakeProgress());
}

void LoadingScreen::FillTo(float amount, float seconds) {
  Image* image = loadingImage.Get();
  if (!image) return;
  Tweens::FloatTo(
      image, [image] { return image->fillAmount; }, [image](float v) { image->fillAmount = v; }, amount, seconds);
}

Coroutine LoadingScreen::FakeProgress() {
  const float first = Random::Range(0.0f, 0.5f);
  FillTo(first, kStepSeconds);
  co_await Seconds(kStepSeconds);
  // The first amount is the lower bound, so the bar cannot move back: after 0.3 the target lies
  // from 0.3 to 1.
  FillTo(Random::Range(first, 1.0f), kStepSeconds);
  co_await Seconds(kStepSeconds);
  FillTo(1.0f, kStepSeconds);
  co_await Seconds(kLastWaitSeconds);
}

RS_REGISTER_COMPONENT(LoadingScreen);

}  // namespace rs
