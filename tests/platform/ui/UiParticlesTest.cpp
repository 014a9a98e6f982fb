// A particle system under a screen canvas is drawn by the widget pass in screen
// pixels and skipped by the 3-D renderer; in the world it is the other way round.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiDrawList.h"
#include "support/TestWorld.h"

using namespace rs;

namespace {

// Makes five motionless 40-unit squares at a single point, all due at time zero, so a test can
// predict their count, size and place. The object stays inactive while the fields are set, so the
// system first becomes active with all of them in place.
ParticleSystem* Burst(World& world, Transform* parent) {
  GameObject* go = world.CreateObject("Burst", parent);
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->startSpeed = 0.0f;
  ps->startSize = 40.0f;
  ps->startLifetime = 1.0f;
  ps->rateOverTime = 0;
  ps->bursts = {{0.0f, 5}};
  ps->shape = ParticleShape::Point;
  ps->look = ParticleLook::Square;
  go->SetActive(true);
  return ps;
}

TEST(UiParticlesTest, UnderACanvasTheWidgetPassDrawsItInsteadOfTheRenderer) {
  const struct {
    const char* name;
    bool underCanvas;
    bool movedLater;  // made in the world, then parented under the canvas
  } cases[] = {{"in the world", false, false}, {"under a canvas", true, false}, {"moved to a canvas", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestWorld tw;
    GameObject* cam = tw.world().CreateObject("Camera");
    cam->transform().SetPosition({540, 960, -500});
    auto* camera = cam->AddComponent<Camera>();
    camera->farClipPlane = 5000;
    GameObject* canvasObject = tw.world().CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>();
    Transform* panel = &tw.world().CreateObject("Panel", &canvasObject->transform())->transform();

    // The moved case starts without a parent and runs a frame that way, so the later check shows
    // that the canvas state follows a reparenting.
    ParticleSystem* ps = Burst(tw.world(), c.underCanvas && !c.movedLater ? panel : nullptr);
    if (c.movedLater) {
      tw.Frames(1);
      EXPECT_FALSE(ps->onScreenCanvas());
      ps->transform().SetParent(panel);
    }
    // Set after any reparenting and as a world position, so the panel's own placement does not
    // enter into the expected 700, 400.
    ps->transform().SetPosition({700, 400, 0});
    // Enough frames for the burst to come out and age a little, yet short of the one-second
    // lifetime, so all five are still alive.
    tw.Frames(2);
    ASSERT_EQ(ps->particleCount(), 5);
    EXPECT_EQ(ps->onScreenCanvas(), c.underCanvas);

    UiDrawList list;
    UiBuilder::Build(tw.world(), 1080, 1920, list);
    RenderQueue queue;
    queue.Build(tw.world(), *camera, false, 1024);
    // Both blend lists are added up, so the count holds whichever one the particles go into.
    const size_t billboards = queue.particlesAlpha.size() + queue.particlesAdditive.size();
    if (!c.underCanvas) {
      EXPECT_TRUE(list.vertices.empty());
      EXPECT_EQ(billboards, 5u);
      continue;
    }
    EXPECT_EQ(billboards, 0u);
    ASSERT_EQ(list.vertices.size(), 5u * 4u);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, &SpriteAtlas::Default().texture());
    // Each particle a 40-pixel square round the effect's screen point, fading with age.
    const UiVertex* v = list.vertices.data();
    // Vertices 0 and 2 are opposite corners of the first quad: x runs from about 680 to 720, and
    // their midpoint is the effect's position.
    EXPECT_NEAR(v[2].position.x - v[0].position.x, 40.0f, 0.5f);
    EXPECT_NEAR((v[0].position.x + v[2].position.x) / 2, 700.0f, 0.5f);
    EXPECT_NEAR((v[0].position.y + v[2].position.y) / 2, 400.0f, 0.5f);
    // The top byte of the packed colour is alpha; it must have dropped below 255, but not far so
    // early in the particle's life.
    const uint8_t alpha = uint8_t(v[0].color >> 24);
    EXPECT_LT(alpha, 255);
    EXPECT_GT(alpha, 200);
  }
}

}  // namespace
