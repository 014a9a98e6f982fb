#pragma once
// A small weapon ladder in a headless world: three tiers of 5, 10 and 16 slots
// (tests/data/gun), a stickman registry, the game manager's signals, a level
// allowing tier 2, and targets that count the damage they take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameDataManager.h"
#include "core/GameManager.h"
#include "core/Level.h"
#include "core/LevelManager.h"
#include "gun/CollectableStickman.h"
#include "gun/CollectableStickmanManager.h"
#include "gun/Gun.h"
#include "gun/GunManager.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Animator.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "support/TestWorld.h"
#include "track/Breakable.h"

namespace rs::test {

/// A target that notes each hit and the game time it came at.
class TestTarget : public Breakable {
 public:
  std::vector<float> hitTimes;
  int taken = 0;
  void Interract(Transform&) override {}
  void Init() override {}
  void TakeDamage(int amount) override {
    hitTimes.push_back(Time::time());
    taken += amount;
  }
  void OnDestroyed() override {}
};

class GunFixture : public ::testing::Test {
 protected:
  /// The obstacle layer of the test templates' mask (512).
  static constexpr int kObstacleLayer = 9;

  void SetUp() override {
    tw.UseAssets(std::string(RUNSHOT_TEST_DATA_DIR) + "/gun");
    sink_ = Log::AddSink([this](LogLevel level, std::string_view line) {
      (level == LogLevel::Error ? errors : infos).emplace_back(line);
    });
    // The game manager boots at once, with nothing of the ladder in the scene yet.
    game = tw.Spawn<GameManager>("Game");
    errors.clear();
    level = tw.Spawn<Level>("Level");
    level->maxGunIndex = 2;
    tw.Spawn<LevelManager>("Levels")->currentLevel = level;
    registry = tw.Spawn<CollectableStickmanManager>("Registry");
    data = tw.Spawn<GameDataManager>("Data");
    data->stickmanColors = {Color{0, 0, 1, 1}, Color{1, 0, 0, 1}};
    GameObject* runner = tw.world().CreateObject("Runner");
    capsule = runner->AddComponent<CapsuleCollider>();
    capsule->SetIsTrigger(true);
    guns = runner->AddComponent<GunManager>();
    guns->capsuleCollider = capsule;
    guns->gunAssets = Paths({"Small", "Medium", "Large"});
    guns->gunAssetsWithSkins = Paths({"Small", "MediumSkin", "LargeSkin"});
    guns->weponLenghts = {2, 4, 6};
    guns->collectableStickmanObject = TemplateRef("prefabs/CollectableStickman");
    game->OnGunChanged.Add([this](int tier) { gunChanges.push_back(tier); });
  }
  void TearDown() override { Log::RemoveSink(sink_); }

  static std::vector<TemplateRef> Paths(std::vector<std::string> names) {
    std::vector<TemplateRef> out;
    for (const std::string& n : names) out.emplace_back("prefabs/weapons/" + n);
    return out;
  }

  /// Takes the tiers down so that the next Boot builds the ladder afresh.
  void ClearLadder() {
    for (const Ref<Gun>& g : guns->guns) g->gameObject().world().DestroyImmediate(&g->gameObject());
    guns->guns.clear();
    guns->currentGunIndex = 0;
  }

  /// The boot steps of the ladder, in the game's order.
  void Boot() {
    registry->Init();
    guns->Init();
  }
  Gun* gun() const { return guns->currentGun.Get(); }
  int held() const { return gun() ? gun()->count() : -1; }

  /// A stickman standing at `at`, initialised.
  CollectableStickman* NewStickman(Vector3 at = {0, 0, 10}) {
    GameObject* go = tw.Instantiate("prefabs/CollectableStickman");
    EXPECT_NE(go, nullptr);
    go->transform().SetPosition(at);
    auto* s = go->GetComponent<CollectableStickman>();
    s->Init();
    return s;
  }
  /// `n` stickmen touched by the player, one after another.
  void Collect(int n) {
    for (int i = 0; i < n; ++i) NewStickman()->Interract(guns->transform());
  }
  /// A target on the obstacle layer, `z` units ahead of the world origin.
  TestTarget* NewTarget(float z) {
    GameObject* go = tw.world().CreateObject("Target");
    go->SetLayer(kObstacleLayer);
    go->transform().SetPosition({0, 1.5f, z});
    go->AddComponent<BoxCollider>()->SetSize({2, 2, 1});
    return go->AddComponent<TestTarget>();
  }
  void SetState(GameState state) { game->gameState = state; }
  int Count(const std::vector<std::string>& lines, std::string_view part) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
  /// Root objects of that name.
  int Roots(std::string_view name) {
    int n = 0;
    for (GameObject* r : tw.world().roots()) n += r->name() == name && r->IsAlive();
    return n;
  }

  TestWorld tw;
  GameManager* game = nullptr;
  Level* level = nullptr;
  GameDataManager* data = nullptr;
  CollectableStickmanManager* registry = nullptr;
  GunManager* guns = nullptr;
  CapsuleCollider* capsule = nullptr;
  std::vector<int> gunChanges;
  std::vector<std::string> errors;
  std::vector<std::string> infos;

 private:
  int sink_ = 0;
};

}  // namespace rs::test
