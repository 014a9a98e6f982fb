#include "presentation/ResolutionManager.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/QualitySettings.h"
#include "platform/scene/GameObject.h"
#include "platform/world/World.h"

namespace rs {

void ResolutionManager::DeclareFields(FieldList<ResolutionManager>& f) {
  f.Add("androidOptimizationStrength", &ResolutionManager::androidOptimizationStrength)
      .Add("_screenWidth", &ResolutionManager::_screenWidth)
      .Add("_screenHeight", &ResolutionManager::_screenHeight)
      .Method("ReduceResolution", &ResolutionManager::ReduceResolution);
}

RS_REGISTER_COMPONENT(ResolutionManager);

void ResolutionManager::Awake() {
  if (Instance) {
    gameObject().world().Destroy(&gameObject());
    return;
  }
  Instance = this;
  _screenWidth = Screen::width();
  _screenHeight = Screen::height();
  gameObject().world().DontDestroyOnLoad(&gameObject());
}

void ResolutionManager::Start() {
  // A second one is destroyed only at the end of the frame and may still start: it has
  // no screen size of its own and must not touch the resolution.
  if (Instance.Get() != this) return;
  ReduceResolution(androidOptimizationStrength);
}

void ResolutionManager::ReduceResolution(float optimizationStrength) {
  QualitySettings::SetRenderResolution(int(float(_screenWidth) * optimizationStrength),
                                       int(float(_screenHeight) * optimizationStrength));
}

}  // namespace rs
