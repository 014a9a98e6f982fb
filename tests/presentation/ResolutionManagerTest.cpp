// The resolution reduction: once per run, from the native screen size, kept by
// the first manager across scene loads.
#include <gtest/gtest.h>

#include "platform/GameObject.h"
#include "platform/QualitySettings.h"
#include "platform/World.h"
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
