#pragma once
// A plain backdrop behind the banner's strip at the bottom of the screen: an
// image of the game scene, white and opaque once a banner has loaded, clear
// otherwise.
#include "platform/scene/MonoSingleton.h"

namespace rs {

class BannerBackgroundManager : public MonoSingleton<BannerBackgroundManager> {
 public:
  /// White with alpha 1.
  void Show();
  /// White with alpha 0.
  void Hide();
  /// Shown when AdManager::Instance already has a banner, hidden otherwise.
  void Start() override;
};

}  // namespace rs
