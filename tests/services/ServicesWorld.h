#pragma once
// A headless world with the game's ads front, the level counters and the
// floating-text layer, for the ads, analytics and review tests.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/SceneController.h"
#include "platform/backends/local/LocalAds.h"
#include "platform/backends/local/LocalAnalytics.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/store/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetTestSupport.h"
#include "presentation/FloatingText.h"
#include "services/AdManager.h"
#include "support/TestWorld.h"

namespace rs::test {

class ServicesWorld {
 public:
  /// Level asset `levelNo`, analytics number `levelNoText`.
  void MakeCounters(int levelNo, int levelNoText) {
    Prefs::SetInt("LevelNo", levelNo);
    Prefs::SetInt("LevelNoText", levelNoText);
    counters = tw.Spawn<SceneController>("SceneController");
    counters->Init();
  }
  AdManager* MakeAds() {
    ads = tw.Spawn<AdManager>("AdManager");
    tw.Frames(2);  // the service's initialised report, then the banner's
    return ads;
  }
  void MakeFloatingText() {
    RectTransform* rect = widgets.Rect("FloatingText", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    texts = rect->gameObject().AddComponent<FloatingText>();
    texts->collectingText = TemplateRef("prefabs/UI/FloatingText");
    GameObject* ui = tw.world().CreateObject("UI Camera");
    ui->SetTag("UI Camera");
    ui->AddComponent<Camera>()->SetEnabled(false);
    tw.Frames(1);
  }
  /// The floating messages on screen now.
  std::vector<std::string> Messages() const {
    std::vector<std::string> out;
    if (!texts) return out;
    for (Transform* child : texts->transform().children())
      if (Text* t = child->gameObject().GetComponent<Text>()) out.push_back(t->text());
    return out;
  }
  LocalAds& localAds() { return tw.services().ads; }
  LocalAnalytics& analytics() { return tw.services().analytics; }
  void Remote(const std::string& key, const std::string& value) { analytics().SetRemoteValue(key, value); }
  int CallCount(const std::string& call) {
    const auto& calls = localAds().Calls();
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
  /// Names of the custom events kept so far, in order.
  std::vector<std::string> CustomEvents() {
    std::vector<std::string> names;
    for (const AnalyticsRecord& r : analytics().LastRecords(LocalAnalytics::kKeptRecords))
      if (r.kind == "custom") names.push_back(r.name);
    return names;
  }
  /// The newest custom event of this name.
  std::optional<AnalyticsRecord> LastCustom(const std::string& name) {
    std::optional<AnalyticsRecord> found;
    for (AnalyticsRecord& r : analytics().LastRecords(LocalAnalytics::kKeptRecords))
      if (r.kind == "custom" && r.name == name) found = std::move(r);
    return found;
  }

  TestWorld tw;
  WidgetTree widgets{tw};
  SceneController* counters = nullptr;
  AdManager* ads = nullptr;
  FloatingText* texts = nullptr;
};

}  // namespace rs::test
