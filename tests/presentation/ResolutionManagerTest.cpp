// The resolution reduction: once per run, from the native screen size, kept by
// the first manager across scene loads.
#include <gtest/gtest.h>

#include "platform/render/QualitySettings.h"
#include "platform/scene/GameObject.h"
#include "platform/world/World.h"
#include "presentation/ResolutionManager.h"
#include "support/TestWorld.h"

using namespace rs;

namespace {
ResolutionManager* Make(test::TestWorld& tw, float strength) {
  GameObject* go = tw.world().CreateObject("ResolutionManager");
  go->SetActive(false);  // the strength is set before it wakes, as a scene file does
  auto* m = go->AddComponent<ResolutionManager>();
  m->androidOptimizationStrength = strength;
  go->SetActive(true);
  return m;
}
}  // namespace

TEST(ResolutionManagerTest, TheFirstOneLowersTheResolutionOnceAndOutlivesSceneLoads) {
  test::TestWorld tw;
  tw.world().input().SetScreenSize(1080, 2340);
  ResolutionManager* first = Make(tw, 0.75f);
  tw.Frames(1);
  EXPECT_EQ(ResolutionManager::Instance.Get(), first);
  EXPECT_EQ(QualitySettings::renderWidth(), 810);
  EXPECT_EQ(QualitySettings::renderHeight(), 1755);

  // A second one (the splash scene loaded again) leaves everything as it is and goes.
  tw.world().input().SetScreenSize(540, 960);
  Ref<ResolutionManager> second = Make(tw, 0.5f);
  tw.Frames(2);
  EXPECT_FALSE(second);
  EXPECT_EQ(ResolutionManager::Instance.Get(), first);
  EXPECT_EQ(QualitySettings::renderWidth(), 810);
  EXPECT_EQ(QualitySettings::renderHeight(), 1755);

  tw.world().DestroySceneObjects();
  EXPECT_EQ(ResolutionManager::Instance.Get(), first);

  first->ReduceResolution(0.5f);  // from the size read when it was made
  EXPECT_EQ(QualitySettings::renderWidth(), 540);
  EXPECT_EQ(QualitySettings::renderHeight(), 1170);
}

TEST(ResolutionManagerTest, StrengthsOutsideZeroToOneNeverEnlargeOrBreakThePicture) {
  // The cap never renders above the screen, and a factor of zero or below means no cap.
  const struct {
    float strength;
    int width, height;  // the 3-D picture on a 1080 × 2340 screen at High
  } cases[] = {{1.5f, 1080, 2340}, {1.0f, 1080, 2340}, {0.0f, 1080, 2340}, {-0.5f, 1080, 2340}, {0.5f, 540, 1170}};
  for (const auto& c : cases) {
    test::TestWorld tw;
    tw.world().input().SetScreenSize(1080, 2340);
    Make(tw, 1.0f)->ReduceResolution(c.strength);
    int w = 0, h = 0;
    QualitySettings::RenderSize(1080, 2340, w, h);
    EXPECT_EQ(w, c.width) << c.strength;
    EXPECT_EQ(h, c.height) << c.strength;
  }
}
