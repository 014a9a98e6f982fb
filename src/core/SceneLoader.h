#pragma once
// The loading bar: loads the game scene in the background, shows its progress on
// a slider and as "%90", and cycles the "加载." dots.
#include <memory>
#include <string>

#include "platform/assets/Fields.h"
#include "platform/assets/SceneLoadOperation.h"
#include "platform/scene/Coroutine.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace rs {

class SceneLoader : public Component {
 public:
  static void DeclareFields(FieldList<SceneLoader>& f);

  /// Starts the load and the dots.
  void Start() override;

  /// The scene the bar loads (the game scene, asked for in lower case).
  static constexpr const char* kSceneToLoad = "game";
  /// Seconds each stage of the dots shows.
  static constexpr float kDotSeconds = 0.3f;

  /// "%" followed by progress × 100 without decimals: 0.9 → "%90".
  static std::string PercentageText(float progress);

  /// The bar, 0..1.
  Ref<Slider> progressSlider;
  /// "加载." / "加载.." / "加载...".
  Ref<Text> loadingText;
  /// "%0" .. "%100".
  Ref<Text> percentageText;

 private:
  Coroutine Load();
  Coroutine Dots();
  void ShowProgress(float progress);
  std::shared_ptr<SceneLoadOperation> load_;
};

}  // namespace rs
