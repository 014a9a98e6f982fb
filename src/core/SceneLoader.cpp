/*
 * Drives a loading screen with two coroutines started together: one begins the background scene
 * load and, each frame until it is done, passes its progress to the slider and the percentage
 * text; the other cycles the dots without an end of its own. Widgets that are not set are skipped,
 * so the load does not depend on them.
 */
#include "core/SceneLoader.h"

#include "core/NumberFormat.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/SceneManager.h"
#include "platform/tween/Tween.h"

namespace rs {
namespace {
constexpr float kBarTweenSeconds = 0.01f;
}  // namespace

void SceneLoader::DeclareFields(FieldList<SceneLoader>& f) {
  f.Add("progressSlider", &SceneLoader::progressSlider)
      .Add("loadingText", &SceneLoader::loadingText)
      .Add("percentageText", &SceneLoader::percentageText);
}

std::string SceneLoader::PercentageText(float progress) { return "%" + NumberFormat::Fixed(progress * 100.0, 0); }

void SceneLoader::Start() {
  StartCoroutine(Load());
  StartCoroutine(Dots());
}

void SceneLoader::ShowProgress(float progress) {
  if (Slider* slider = progressSlider.Get()) {
    // Ends the slider's earlier tween before the next one starts, so two tweens never drive its
    // value at once.
    Tweens::Complete(slider, false);
    Tweens::FloatTo(
        slider, [slider] { return slider->value(); }, [slider](float v) { slider->SetValue(v); }, progress,
        kBarTweenSeconds);
  }
  if (Text* text = percentageText.Get()) text->SetText(PercentageText(progress));
}

Coroutine SceneLoader::Load() {
  co_await NextFrame();
  load_ = SceneManager::LoadSceneAsync(kSceneToLoad);
  while (!load_->isDone()) {
    ShowProgress(load_->progress());
    co_await NextFrame();
  }
}

Coroutine SceneLoader::Dots() {
  static const char* const kStages[] = {"加载.", "加载..", "加载..."};
  while (true) {
    for (const char* stage : kStages) {
      if (Text* text = loadingText.Get()) text->SetText(stage);
      co_await Seconds(kDotSeconds);
    }
  }
}

RS_REGISTER_COMPONENT(SceneLoader);

}  // namespace rs
