#pragma once
// Fixture of the game-flow tests: a headless world on the game's own assets, the
// log lines, and recording stand-ins for the managers of later subsystems so that
// the calls of the game flow can be observed in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/SceneController.h"
#include "core/TimeManager.h"
#include "economy/CurrencyManager.h"
#include "gun/GunManager.h"
#include "levelend/BreakableLevelEnd.h"
#include "platform/assets/Assets.h"
#include "platform/assets/SceneManager.h"
#include "platform/backends/local/LocalAnalytics.h"
#include "platform/core/Log.h"
#include "services/AdManager.h"
#include "support/TestWorld.h"
#include "ui/PopUpManager.h"
#include "ui/UIManager.h"

namespace rs::test {

/// Every observed call and signal, in order ("OpenSuccessPanel 1.5", "OnLevelSuccess 5").
using CallLog = std::vector<std::string>;

class RecordingUIManager : public UIManager {
 public:
  CallLog* log = nullptr;
  void Init() override { Note("UIManager.Init"); }
  void OpenGamePanel(float delay) override { Note("OpenGamePanel " + Num(delay)); }
  void OpenSuccessPanel(float delay) override { Note("OpenSuccessPanel " + Num(delay)); }
  void OpenFailPanel(float delay) override { Note("OpenFailPanel " + Num(delay)); }
  void FadeInLevelTransitionPanel() override { Note("FadeInLevelTransitionPanel"); }

 private:
  static std::string Num(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
  }
  void Note(std::string s) {
    if (log) log->push_back(std::move(s));
  }
};

class RecordingAdManager : public AdManager {
 public:
  int interstitialRequests = 0;
  void TryShowInterstitial() override { ++interstitialRequests; }
};

class RecordingPopUpManager : public PopUpManager {
 public:
  CallLog* log = nullptr;
  void Init() override { if (log) log->push_back("PopUpManager.Init"); }
  void HandleLevelPopUpOffer(bool isBonusLevel) override {
    if (log) log->push_back(std::string("HandleLevelPopUpOffer ") + (isBonusLevel ? "bonus" : "main"));
  }
};

class RecordingGunManager : public GunManager {
 public:
  CallLog* log = nullptr;
  void Init() override { if (log) log->push_back("GunManager.Init"); }
};

class SpineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Reset();
    sink_ = Log::AddSink([this](LogLevel level, std::string_view line) {
      (level == LogLevel::Error ? errors : infos).emplace_back(line);
    });
  }
  void TearDown() override { Log::RemoveSink(sink_); }

  World& world() { return tw.world(); }
  LocalAnalytics& analytics() { return tw.services().analytics; }
  void Remote(const std::string& key, const std::string& value) { analytics().SetRemoteValue(key, value); }

  /// The stand-ins live on an object that survives scene loads, so that the boot of
  /// every load of the game scene finds them.
  RecordingUIManager* AddUI() { return Survivor<RecordingUIManager>("UI"); }
  RecordingAdManager* AddAds() {
    RecordingAdManager* ads = Survivor<RecordingAdManager>("Ads");
    AdManager::Instance = ads;
    return ads;
  }
  template <class T>
  T* Survivor(const std::string& name) {
    GameObject* go = world().CreateObject(name);
    world().DontDestroyOnLoad(go);
    T* t = go->AddComponent<T>();
    if constexpr (requires { t->log; }) t->log = &calls;
    return t;
  }

  /// Loads the game scene now (its boot runs inside).
  GameManager* LoadGame() {
    EXPECT_TRUE(tw.LoadScene("Game"));
    return GameManager::Instance();
  }
  SceneController* Scenes() { return SceneController::Instance(); }
  LevelManager* Levels() { return LevelManager::Instance(); }

  /// Adds listeners to the outcome signals that note themselves in `calls`.
  void ListenToOutcomes(GameManager& gm) {
    gm.OnLevelStarted.Add([this](int l) { calls.push_back("OnLevelStarted " + std::to_string(l)); });
    gm.OnLevelFinished.Add([this] { calls.push_back("OnLevelFinished"); });
    gm.OnLevelSuccess.Add([this](int l) { calls.push_back("OnLevelSuccess " + std::to_string(l)); });
    gm.OnLevelFailed.Add([this](int l) { calls.push_back("OnLevelFailed " + std::to_string(l)); });
  }

  /// Runs frames until the active scene has been loaded again (at most `maxFrames`).
  bool RunUntilReloaded(int maxFrames) {
    int loads = 0;
    auto id = SceneManager::sceneLoaded().Add([&](const std::string&) { ++loads; });
    tw.driver().RunUntil([&] { return loads > 0; }, maxFrames);
    SceneManager::sceneLoaded().Remove(id);
    return loads > 0;
  }

  /// Writes a file under `dir`, making its folders.
  static void Write(const std::string& dir, const std::string& relative, const std::string& text) {
    std::filesystem::path p = std::filesystem::path(dir) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }

  int Count(const std::vector<std::string>& lines, std::string_view part) const {
    int n = 0;
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }

  TestWorld tw;
  CallLog calls;
  std::vector<std::string> errors, infos;

 private:
  int sink_ = 0;
};

}  // namespace rs::test
