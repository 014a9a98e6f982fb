#pragma once
// The gun fixture's small ladder (5, 10 and 16 slots) with what track objects
// reach besides the gun: the money (balance, level money and the counter), the
// runner (a controller that records its bounces, the player's trigger capsule),
// the null sound and haptics devices, and helpers for objects built in code.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "economy/CurrencyManager.h"
#include "gun/GunFixture.h"
#include "platform/audio/Audio.h"
#include "platform/backends/local/LocalAnalytics.h"
#include "platform/backends/null/NullAudioDevice.h"
#include "platform/backends/null/NullHapticsDevice.h"
#include "platform/input/HapticsDevice.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/WorldText.h"
#include "player/ICharacterController.h"
#include "player/Player.h"
#include "track/IBreakeReward.h"
#include "ui/UICollectable.h"

namespace rs::test {

/// Stands in for the runner: remembers the bounces it was asked for.
class BounceRecorder : public Component, public ICharacterController {
 public:
  std::vector<Vector3> bounces;  // length, height, seconds
  void StopMovement() override {}
  void StartMovement() override {}
  void BounceBack(float l, float h, float t) override { bounces.push_back({l, h, t}); }
  void ChangeBounds(Vector2, float) override {}
  float GetXPos() const override { return 0; }
  void Disable() override {}
};

/// A reward that only counts how often its target set it up.
class CountingReward : public Component, public IBreakeReward {
 public:
  int activations = 0;
  void Activate() override { ++activations; }
};

class TrackFixture : public GunFixture {
 protected:
  void SetUp() override {
    GunFixture::SetUp();
    tw.store().SetInt("LevelNoText", 7);
    currency = tw.Spawn<CurrencyManager>("Currency");
    counter = tw.Spawn<UICollectable>("MoneyCounter");
  }
  void TearDown() override {
    Audio::Install(nullptr);
    GunFixture::TearDown();
  }

  /// The runner at `z` with the player's trigger capsule on layer "Player".
  void Runner(float z = 0) {
    runner = tw.Spawn<BounceRecorder>("Runner");
    runner->transform().SetPosition({0, 0, z});
    GameObject* p = tw.world().CreateObject("Player", &runner->transform());
    player = p->AddComponent<Player>();
    auto* capsule = p->AddComponent<CapsuleCollider>();
    capsule->SetIsTrigger(true);
    capsule->SetCenter({0, 1, 0});
    p->SetLayer(8);
    tw.Frames(1);  // the player finds its controller
  }
  /// An object at `at` with a trigger box of `size` (centre one unit up) on `layer`.
  GameObject* Box(const std::string& name, Vector3 at, Vector3 size = {2, 2, 2}, int layer = 0,
                  Transform* parent = nullptr) {
    GameObject* go = tw.world().CreateObject(name, parent);
    go->SetLayer(layer);
    go->transform().SetPosition(at);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetIsTrigger(true);
    box->SetCenter({0, 1, 0});
    box->SetSize(size);
    return go;
  }
  /// A world text under `parent`.
  WorldText* Text(Transform& parent) {
    return tw.world().CreateObject("Text", &parent)->AddComponent<WorldText>();
  }
  /// Records of one custom event.
  std::vector<AnalyticsRecord> Events(const std::string& name) { return tw.services().analytics.RecordsNamed(name); }
  /// The money the transaction records from `source` have booked.
  int64_t Booked(std::string_view source) {
    int64_t sum = 0;
    for (const auto& r : tw.services().analytics.LastRecords(200))
      if (r.kind == "transaction" && r.source == source) sum += r.amount;
    return sum;
  }
  int Plays(const std::string& clip) const {
    int n = 0;
    for (const auto& p : device.recentPlays()) n += p.clip == clip;
    return n;
  }
  int levelMoney() const { return currency->temporaryCollectedCount; }

  NullAudioDevice& device = Audio::InstallNull();
  NullHapticsDevice& haptics = HapticsDevice::InstallNull();
  CurrencyManager* currency = nullptr;
  UICollectable* counter = nullptr;
  BounceRecorder* runner = nullptr;
  Player* player = nullptr;
};

}  // namespace rs::test
