#pragma once
// The splash screen: loads the "Loader" scene in the background while a fake
// progress bar fills. Whichever ends first, the loader replaces the splash as
// soon as it is ready.
#include <memory>

#include "platform/assets/Fields.h"
#include "platform/assets/SceneLoadOperation.h"
#include "platform/scene/Coroutine.h"
#include "platform/ui/Image.h"

namespace rs {

class LoadingScreen : public Component {
 public:
  static void DeclareFields(FieldList<LoadingScreen>& f);

  /// Starts the load and the fake fill.
  void Start() override;

  /// The scene loaded behind the splash.
  static constexpr const char* kNextScene = "Loader";

  /// The bar, drawn with its fill amount 0..1.
  Ref<Image> loadingImage;

 private:
  Coroutine FakeProgress();
  void FillTo(float amount, float seconds);
  std::shared_ptr<SceneLoadOperation> load_;
};

}  // namespace rs
