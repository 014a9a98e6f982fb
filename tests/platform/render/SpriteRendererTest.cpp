// World sprites: atlas quads on their object's plane, queued as transparent
// objects in world space, neighbours in the drawing order sharing a draw; sprite
// names checked in files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "support/ScratchDir.h"
#include "support/TestWorld.h"
#include "support/VectorExpect.h"

using namespace rs;
using ::testing::HasSubstr;

namespace {

// Sprites are placed in front of a fixed camera, and Build turns those in view into four vertices
// each, along with an entry in the queue's transparent list. That list is shared with see-through
// meshes and sorted from far to near, and the sprite vertices are laid out in the same order so
// that neighbours can go into one draw. The last test works on files instead: it writes templates
// to a scratch folder and checks which sprite names load and what the errors say.
class WorldSprites : public ::testing::Test {
 protected:
  WorldSprites() {
    GameObject* cam = tw.world().CreateObject("Camera");
    cam->transform().SetPosition({0, 2, -10});
    camera = cam->AddComponent<Camera>();
  }
  // Sets the sprite by name and reports a failure if the atlas does not have it, so a wrong name
  // shows up here and not as a missing quad later.
  SpriteRenderer* Place(const char* name, Vector3 at, const char* sprite = "Money") {
    GameObject* go = tw.world().CreateObject(name);
    go->transform().SetPosition(at);
    auto* s = go->AddComponent<SpriteRenderer>();
    EXPECT_TRUE(s->SetSprite(sprite));
    return s;
  }
  void Build() { queue.Build(tw.world(), *camera, false, 0); }
  // The index counts vertices, not sprites: the corners of sprite k are 4k to 4k + 3.
  Vector3 Corner(size_t i) const {
    const SpriteVertex& v = queue.spriteVertices[i];
    return {v.position[0], v.position[1], v.position[2]};
  }

  test::TestWorld tw;
  Camera* camera = nullptr;
  RenderQueue queue;
};

TEST_F(WorldSprites, CornersLieOnTheObjectsPlaneWithTheSpritesPicture) {
  SpriteRenderer* coin = Place("Coin", {1, 2, 5});
  coin->transform().SetRotation(Quaternion::Euler(0, 30, 0));
  coin->transform().SetLocalScale({2, 2, 2});
  // The size is in the object's own units, before its scale: 1 by 0.5 at scale 2 makes a quad of 2
  // by 1 in the world.
  coin->size = {1, 0.5f};
  coin->color = {1, 0.5f, 0, 0.8f};
  Build();
  ASSERT_EQ(queue.spriteCount(), 1u);
  ASSERT_EQ(queue.transparent.size(), 1u);
  EXPECT_EQ(queue.transparent[0].kind, TransparentKind::Sprite);
  EXPECT_EQ(queue.spriteTexture, &SpriteAtlas::Default().texture());

  // Bottom-left, bottom-right, top-right, top-left as seen from the camera behind it.
  const Transform& t = coin->transform();
  // Half the size to each side of the object's origin, flat at z = 0. TransformPoint then adds the
  // scale, the turn and the position.
  const Vector3 local[4] = {{-0.5f, -0.25f, 0}, {0.5f, -0.25f, 0}, {0.5f, 0.25f, 0}, {-0.5f, 0.25f, 0}};
  for (size_t i = 0; i < 4; ++i) ExpectNear(Corner(i), t.TransformPoint(local[i]), 1e-4f);
  const Sprite* money = SpriteAtlas::Default().Find("Money");
  // Vertices 0 and 2 are opposite corners, so between them they show the whole rectangle of the
  // picture in the atlas.
  EXPECT_FLOAT_EQ(queue.spriteVertices[0].uv[0], money->uvMin.x);
  EXPECT_FLOAT_EQ(queue.spriteVertices[0].uv[1], money->uvMin.y);
  EXPECT_FLOAT_EQ(queue.spriteVertices[2].uv[0], money->uvMax.x);
  EXPECT_FLOAT_EQ(queue.spriteVertices[2].uv[1], money->uvMax.y);
  // Red is the lowest byte: 1 gives FF, 0.5 gives 127.5 rounded up to 80, 0 gives 00, and alpha
  // 0.8 gives 204, which is CC.
  EXPECT_EQ(queue.spriteVertices[0].color, 0xCC0080FFu) << "the tint as RGBA8";
  // The camera behind it sees the picture upright and not mirrored.
  const Matrix4x4 view = camera->ViewMatrix();
  const Vector3 bottomLeft = view.MultiplyPoint3x4(Corner(0)), bottomRight = view.MultiplyPoint3x4(Corner(1)),
                topLeft = view.MultiplyPoint3x4(Corner(3));
  // In view space x grows to the right and y upwards. A mirrored quad would fail this check, an
  // upside-down one the next.
  EXPECT_GT(bottomRight.x, bottomLeft.x);
  EXPECT_GT(topLeft.y, bottomLeft.y);

  // What is not drawn: a clear tint, a disabled renderer, no sprite, out of view.
  const struct {
    const char* what;
    void (*spoil)(SpriteRenderer&);
  } hidden[] = {
      {"clear", [](SpriteRenderer& s) { s.color.a = 0; }},
      {"disabled", [](SpriteRenderer& s) { s.SetEnabled(false); }},
      {"inactive", [](SpriteRenderer& s) { s.gameObject().SetActive(false); }},
      {"no sprite", [](SpriteRenderer& s) { s.SetSprite(""); }},
      {"behind the camera", [](SpriteRenderer& s) { s.transform().SetPosition({0, 2, -30}); }},
  };
  for (const auto& h : hidden) {
    // Straight ahead of the camera, where the sprite would be drawn if the spoiling step did not
    // prevent it.
    SpriteRenderer* s = Place(h.what, {0, 2, 8});
    h.spoil(*s);
  }
  Build();
  EXPECT_EQ(queue.spriteCount(), 1u) << "only the coin";
}

TEST_F(WorldSprites, SortWithTheTransparentObjectsAndNeighboursShareADraw) {
  Place("Near", {0, 2, 10});
  // A different picture from its neighbour's, to show that sprites from the same atlas can still
  // share a draw.
  Place("Middle", {0, 2, 20}, "Star");
  Place("Far", {0, 2, 30});
  GameObject* glass = tw.world().CreateObject("Glass");
  // Between the middle and far sprites: 35 units from the camera, against 20, 30 and 40 for the
  // sprites. The glass therefore splits the sprites into two draws.
  glass->transform().SetPosition({0, 2, 25});
  glass->AddComponent<MeshRenderer>()->color = {1, 1, 1, 0.5f};
  Build();
  ASSERT_EQ(queue.transparent.size(), 4u);
  const TransparentKind order[] = {TransparentKind::Sprite, TransparentKind::Primitive, TransparentKind::Sprite,
                                   TransparentKind::Sprite};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(queue.transparent[i].kind, order[i]) << i;
  EXPECT_EQ(queue.transparent[3].index, queue.transparent[2].index + 1) << "laid out in drawing order";
  // A sprite entry's index counts sprites, so it is multiplied by 4 to reach its first vertex.
  EXPECT_NEAR(Corner(4 * queue.transparent[2].index).z, 20.0f, 1e-4f) << "the middle one before the near one";
  // Far sprite, glass, then middle and near in one draw; and the sky.
  EXPECT_EQ(queue.drawCalls().main, 3u + 1u);
  // The three sprites and the glass, counted as objects and not as draws.
  EXPECT_EQ(queue.visibleCount(), 4u);
}

TEST_F(WorldSprites, FilesNameSpritesOfTheAtlas) {
  test::ScratchDir assets;
  // Templates are looked up under the scratch folder from here on, so the test does not depend on
  // the game's own files.
  tw.UseAssets(assets.Path());
  // Writes a template with a single SpriteRenderer and loads it back by its path without the
  // extension. The result is null on failure, and error then holds the reason.
  auto load = [&](const std::string& name, const std::string& fields, std::string& error) {
    std::filesystem::create_directories(assets.In("prefabs"));
    std::ofstream(assets.In("prefabs/" + name + ".json"))
        << R"({"components": [{"type": "SpriteRenderer", "fields": )" + fields + "}]}";
    return Assets::LoadTemplate("prefabs/" + name, error);
  };
  std::string error;
  auto good = load("Sign", R"({"sprite": "Star", "color": "#FFCC00", "size": [2, 1]})", error);
  ASSERT_NE(good, nullptr) << error;
  auto* sign = Assets::Instantiate(tw.world(), *good)->GetComponent<SpriteRenderer>();
  EXPECT_EQ(sign->sprite(), "Star");
  ExpectNear(sign->size, {2, 1});
  EXPECT_EQ(sign->activeSprite(), SpriteAtlas::Default().Find("Star"));

  EXPECT_EQ(load("Typo", R"({"sprite": "Stra"})", error), nullptr);
  // The message gives the file, the path to the field within it and the names that would work, so
  // a typo can be mended without searching.
  EXPECT_THAT(error, HasSubstr("Typo.json: /components/0/fields/sprite: no sprite named \"Stra\" in the sprite "
                               "atlas; its sprites are Square, Circle"));
  // A value of the wrong type is turned down with a message of its own and not converted to text.
  EXPECT_EQ(load("Number", R"({"sprite": 4})", error), nullptr);
  EXPECT_THAT(error, HasSubstr("expected a sprite's name in the sprite atlas"));
  auto blank = load("Blank", R"({"sprite": ""})", error);
  ASSERT_NE(blank, nullptr) << error;
  EXPECT_EQ(Assets::Instantiate(tw.world(), *blank)->GetComponent<SpriteRenderer>()->activeSprite(), nullptr);

  std::vector<std::string> logged;
  // Collects only error lines, so other log output does not disturb the count below.
  int sink = Log::AddSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) logged.emplace_back(line);
  });
  EXPECT_FALSE(sign->SetSprite("Coin"));
  // Taken out before the checks, because the sink refers to the local vector and an ASSERT below
  // could leave the test early.
  Log::RemoveSink(sink);
  EXPECT_EQ(sign->sprite(), "Star") << "a bad name leaves it as it was";
  // Must hold before the first line is read. It also shows that one bad name is reported just
  // once.
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_THAT(logged[0], HasSubstr("no sprite named \"Coin\""));
}

}  // namespace
