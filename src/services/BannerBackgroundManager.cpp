/*
 * Switches the backdrop by repainting its image's alpha, so the object itself stays active; Start
 * covers a banner that loaded earlier, and AdManager calls Show for one that loads later.
 */
#include "services/BannerBackgroundManager.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/ui/Image.h"
#include "services/AdManager.h"

namespace rs {
namespace {
void Paint(BannerBackgroundManager& backdrop, float alpha) {
  if (Image* image = backdrop.GetComponent<Image>()) image->color = Color(1, 1, 1, alpha);
}
}  // namespace

void BannerBackgroundManager::Show() { Paint(*this, 1.0f); }

void BannerBackgroundManager::Hide() { Paint(*this, 0.0f); }

void BannerBackgroundManager::Start() {
  AdManager* ads = AdManager::Instance.Get();
  if (ads && ads->BannerLoaded) Show();
  else Hide();
}

RS_REGISTER_COMPONENT(BannerBackgroundManager);

}  // namespace rs
