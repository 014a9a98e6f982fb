#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/TestWorld.h"
#include "support/VectorExpect.h"

using namespace rs;

TEST(Camera, ProjectsAndUnprojectsThroughTheScreen) {
  test::TestWorld tw;  // 1080 × 1920 screen
  auto* cam = tw.Spawn<Camera>("Cam");
  cam->transform().SetPositionAndRotation({1, 5, -10}, Quaternion::Euler(20, 10, 0));
  // The point straight ahead lands in the middle of the screen.
  Vector3 ahead = cam->transform().position() + cam->transform().forward() * 12.0f;
  ExpectNear(cam->WorldToScreenPoint(ahead), {540, 960, 12});
  // Above the view axis is higher on screen; right of it is to the right.
  EXPECT_GT(cam->WorldToScreenPoint(ahead + cam->transform().up()).y, 960.0f);
  EXPECT_GT(cam->WorldToScreenPoint(ahead + cam->transform().right()).x, 540.0f);
  // A screen point and depth come back to the same world point, and its ray passes through it.
  Vector3 world{3, 1, 8};
  Vector3 screen = cam->WorldToScreenPoint(world);
  ExpectNear(cam->ScreenToWorldPoint(screen), world);
  Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
  float along = Vector3::Dot(world - ray.origin, ray.direction);
  ExpectNear(ray.GetPoint(along), world);
}

TEST(Camera, MainIsTheEnabledCameraWithTheHighestDepth) {
  test::TestWorld tw;
  auto* low = tw.Spawn<Camera>("Low");
  auto* high = tw.Spawn<Camera>("High");
  high->depth = 3;
  EXPECT_EQ(Camera::Main(), high);
  high->gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), low);
  tw.world().DestroyImmediate(&low->gameObject());
  EXPECT_EQ(Camera::Main(), nullptr);
}
