#include "app/bot/BotRun.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "app/SimScript.h"
#include "core/GameManager.h"
#include "core/GameState.h"
#include "core/LevelManager.h"
#include "core/SceneController.h"
#include "economy/CurrencyManager.h"
#include "gun/GunManager.h"
#include "levelend/Finish.h"
#include "levelend/RevivePanel.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Selectable.h"
#include "platform/store/Prefs.h"
#include "platform/world/HeadlessDriver.h"
#include "platform/world/World.h"
#include "player/LinearCharacterController.h"

namespace rs::bot {
namespace {

// Frames a freshly loaded level may take to show its start screen, and frames a
// touch may take to start the run.
constexpr int kLoadFrames = 600, kStartFrames = 6;
// Frames between two lane decisions.
constexpr int kDecideEvery = 3;
// Where the finger goes down to steer: a little below the middle of the screen.
constexpr float kGripHeight = 0.36f;
// The finger stays this share of the width away from the screen's edges.
constexpr float kEdge = 0.04f;

GameState StateNow() {
  const GameManager* gm = GameManager::Instance();
  return gm ? gm->gameState : GameState::Standby;
}

double Rounded(double v, double scale) { return std::round(v * scale) / scale; }

// The objects named `name` that carry a control (inactive ones too), found once for a
// panel's whole wait.
std::vector<Ref<GameObject>> ControlsNamed(const SceneGraph& scene, const char* name) {
  std::vector<Ref<GameObject>> out;
  for (GameObject* go : SimScript::ObjectsNamed(scene, name))
    if (go->GetComponent<Selectable>()) out.emplace_back(go);
  return out;
}

// A cheap first look before the full check of press: one of the controls may take a tap
// (the place on screen not yet asked). Most frames of a panel's wait end here.
bool MayBePressable(const std::vector<Ref<GameObject>>& controls) {
  for (const Ref<GameObject>& go : controls)
    if (go && SimScript::MayBePressable(*go)) return true;
  return false;
}

// RUNSHOT_BOT_TRACE=1 logs what the bot sees and decides, for tuning;
// RUNSHOT_BOT_TRACE=N logs every Nth frame. 0: no trace.
int TraceEvery() {
  static const char* text = std::getenv("RUNSHOT_BOT_TRACE");
  static const int every = text ? std::max(1, std::atoi(text)) : 0;
  return every;
}

}  // namespace

BotRun::BotRun(HeadlessDriver& driver, BotOptions options, std::FILE* out)
    : driver_(driver), options_(options), out_(out) {}

bool BotRun::WaitForLevel() {
  for (int i = 0; i < kLoadFrames; ++i) {
    const GameManager* gm = GameManager::Instance();
    if (gm && gm->gameState == GameState::Standby && LevelManager::Instance() && LinearCharacterController::Instance())
      return true;
    driver_.RunFrames(1);
  }
  return false;
}

void BotRun::Grip(float screenX) {
  const InputState& input = InputState::Of(driver_.world());
  const float w = static_cast<float>(input.screenWidth());
  gripY_ = kGripHeight * static_cast<float>(input.screenHeight());
  if (driver_.touching()) {
    driver_.Release();
    driver_.RunFrames(1);
  }
  driver_.Touch({std::clamp(screenX, kEdge * w, (1 - kEdge) * w), gripY_});
  driver_.RunFrames(1);
}

float BotRun::FingerFor(float target) const {
  const auto* runner = LinearCharacterController::Instance();
  const float w = static_cast<float>(InputState::Of(driver_.world()).screenWidth());
  if (!runner || !(runner->dragMultiplier != 0)) return driver_.pointer().x;
  // The runner's target is xOffset + playerCurrentPos + (finger − start) × dragMultiplier,
  // in its own lateral coordinates.
  const float local = target - runner->transform().position().x;
  const float fraction = runner->mouseStartPos + (local - runner->xOffset - runner->playerCurrentPos) / runner->dragMultiplier;
  return fraction * w;
}

void BotRun::AnswerRevive(int& revives) {
  if (driver_.touching()) {
    driver_.Release();
    driver_.RunFrames(1);
  }
  // On the level-end road the countdown is the end of a won run: skip it.
  const bool video = options_.takeVideos && StateNow() == GameState::Playing && revives < options_.mostRevives;
  const RevivePanel* panel = revive_.Get();
  const bool offered = panel && panel->rewardedButton && panel->rewardedButton->interactable;
  if (video && offered && SimScript::PressIfPressable(driver_, "ReviveButton")) {
    ++revives;
    // The video plays while the count goes on; the revive ends the count.
    while (revive_ && revive_->counting() && StateNow() != GameState::Success)
      driver_.RunFrames(1);
    return;
  }
  if (!SimScript::PressIfPressable(driver_, "SkipButton")) driver_.RunFrames(1);
}

BotRun::Outcome BotRun::Play(std::string& why) {
  World& world = driver_.world();
  view_.Build(world);
  pilot_ = Autopilot();
  revive_ = RevivePanel::Instance();  // looked up once: a scene may have none
  decideIn_ = 0;
  finishSeen_ = false;
  stickmenAtFinish_ = 0;

  // The first touch on the start area starts the run and steers from then on.
  const float w = static_cast<float>(InputState::Of(world).screenWidth());
  int tries = 0;
  while (StateNow() == GameState::Standby) {
    if (++tries > kStartFrames * 20) {
      why = "the start area took no touch";
      return Outcome::Stuck;
    }
    Grip(0.5f * w);
    for (int i = 0; i < kStartFrames && StateNow() == GameState::Standby; ++i) driver_.RunFrames(1);
    if (StateNow() == GameState::Standby) {
      driver_.Release();
      driver_.RunFrames(10);
    }
  }
  startTime_ = static_cast<float>(world.clock().time);
  int revives = 0;
  const int traceEvery = TraceEvery();
  if (traceEvery > 0) TraceItems();
  int frame = 0;
  for (;;) {
    const GameState state = StateNow();
    const double elapsed = world.clock().time - startTime_;
    if ((state == GameState::Success || state == GameState::Fail) && !(revive_ && revive_->counting())) break;
    if (elapsed > options_.levelSeconds) {
      why = "no Success or Fail after " + std::to_string(static_cast<int>(options_.levelSeconds)) + " s of game time";
      return Outcome::Stuck;
    }
    const Finish* finish = Finish::Instance.Get();
    if (!finishSeen_ && finish && finish->crossed) {
      finishSeen_ = true;
      const GunManager* guns = GunManager::Instance();
      stickmenAtFinish_ = guns && guns->currentGun ? guns->currentGun->count() : 0;
    }
    if (revive_ && revive_->counting()) {
      AnswerRevive(revives);
      continue;
    }
    if (!view_.Update(pilot_.settings().horizon, world.clock().deltaTime)) {
      driver_.RunFrames(1);
      continue;
    }
    const Situation& s = view_.situation();
    float target = s.x;
    if (state == GameState::LevelEnd) {
      target = Autopilot::RoadWallLane(s, view_.ahead(), s.x);
    } else if (state == GameState::Playing && !(finish && finish->crossed)) {
      // A fresh decision every few frames (the runner covers 0.4 units meanwhile); the
      // view itself is brought up to date every frame.
      if (decideIn_-- <= 0) {
        lane_ = pilot_.Choose(s, view_.ahead()).x;
        decideIn_ = kDecideEvery - 1;
      }
      target = lane_;
    }
    if (traceEvery > 0 && ++frame % traceEvery == 0) Trace(s, target);
    const auto* runner = LinearCharacterController::Instance();
    if (!driver_.touching() || (runner && !runner->isPressedOnScreen)) {
      // The finger went up (a revive, a panel): down again where it steers.
      Grip(0.5f * w);
      continue;
    }
    float finger = FingerFor(target);
    if (finger < kEdge * w || finger > (1 - kEdge) * w) {
      // Out of the screen's reach from where the finger went down: put it down again on
      // the far side, so the whole road is within reach.
      Grip(finger < kEdge * w ? (1 - 2 * kEdge) * w : 2 * kEdge * w);
      finger = FingerFor(target);
    }
    driver_.Drag({std::clamp(finger, 0.0f, w - 1), gripY_}, driver_.frameSeconds());
  }
  endTime_ = static_cast<float>(world.clock().time);
  if (driver_.touching()) {
    driver_.Release();
    driver_.RunFrames(1);
  }
  return StateNow() == GameState::Success ? Outcome::Success : Outcome::Fail;
}

void BotRun::TraceItems() const {
  for (const TrackItem& it : view_.items())
    Log::Info("bot: item " + std::to_string(static_cast<int>(it.kind)) + " x " + std::to_string(it.xMin) + ".." +
              std::to_string(it.xMax) + " z " + std::to_string(it.zMin) + ".." + std::to_string(it.zMax) + " v " +
              std::to_string(it.value) + " hp " + std::to_string(it.health) + " live " + std::to_string(it.live));
}

void BotRun::Trace(const Situation& s, float target) {
  std::string seen = "bot: z " + std::to_string(s.front) + " back " + std::to_string(s.back) + " x " +
                     std::to_string(s.x) + " -> " + std::to_string(target) + " held " + std::to_string(s.stickmen) +
                     " dmg " + std::to_string(s.damage) + " ahead " + std::to_string(view_.ahead().size()) +
                     " finger " + std::to_string(FingerFor(target));
  if (const auto* runner = LinearCharacterController::Instance())
    seen += " pressed " + std::to_string(runner->isPressedOnScreen) + " start " +
            std::to_string(runner->mouseStartPos) + " cur " + std::to_string(runner->mouseCurrentPos);
  Log::Info(seen);
  std::string scores;
  for (float lane = s.minX; lane <= s.maxX + 0.01f; lane += 0.825f)
    scores += " " + std::to_string(pilot_.Score(s, view_.ahead(), lane)).substr(0, 6);
  for (const TrackItem& it : view_.ahead().first(std::min<size_t>(view_.ahead().size(), 3))) {
    float px = 0, pz = 0;
    Autopilot::Predict(it, 0.5f, px, pz);
    scores += " | k" + std::to_string(int(it.kind)) + " x" + std::to_string(it.CentreX()).substr(0, 5) + " p" +
              std::to_string(px).substr(0, 5) + " ph" + std::to_string(it.phase).substr(0, 4) + " r" +
              std::to_string(it.rate).substr(0, 4);
  }
  Log::Info("bot: scores" + scores);
}

Json BotRun::Line(Outcome outcome) const {
  Json line = Json::object();
  line["level"] = level_;
  line["asset"] = asset_;
  line["result"] = outcome == Outcome::Success ? "Success" : "Fail";
  line["seconds"] = Rounded(static_cast<double>(endTime_ - startTime_), 1e3);
  line["topGun"] = view_.topGun();
  line["stickmenAtFinish"] = stickmenAtFinish_;
  const CurrencyManager* currency = CurrencyManager::Instance();
  line["multiplier"] = currency ? Rounded(currency->multiplierAmount, 1e4) : 0.0;
  line["levelMoney"] = currency ? currency->temporaryCollectedCount : 0;
  line["balance"] = Prefs::GetInt(CurrencyManager::kCurrencyKey, 0);
  return line;
}

void BotRun::Print(const Json& line) {
  std::fprintf(out_, "%s\n", line.dump().c_str());
  std::fflush(out_);
}

// A player glances at a panel a few times a second, not every frame: a button that
// appears is tapped within a tenth of a second, and the costly check of whether it
// takes a tap (the layout, what covers it) runs a sixth as often.
constexpr int kPanelLookFrames = 6;

bool BotRun::WalkSuccessPanel(Json& line, std::string& why) {
  World& world = driver_.world();
  // With videos: the money video, the unlock-bar video, then the continue buttons;
  // without: the no-thanks buttons (they appear after a delay) or continue.
  static constexpr const char* kWithVideos[] = {"rewardedAdButtonMoney", "rewardedAdButtonPercentage",
                                                "percentageContinueButton", "continueButton"};
  static constexpr const char* kWithout[] = {"noThanksButtonMoney", "noThanksButtonPercentage",
                                             "percentageContinueButton", "continueButton"};
  // A video that did not move the panel on (none to show, or it failed) leaves its
  // section's no-thanks button as the way on, as for a player.
  static constexpr const char* kFallback[] = {"noThanksButtonMoney", "noThanksButtonPercentage"};
  const auto& names = options_.takeVideos ? kWithVideos : kWithout;
  double askedAt[2] = {-1, -1};
  std::vector<Ref<GameObject>> controls[6];
  bool any = false;
  for (int i = 0; i < 6; ++i) {
    controls[i] = ControlsNamed(world, i < 4 ? names[i] : kFallback[i - 4]);
    any = any || !controls[i].empty();
  }
  if (!any) {
    // A scene without the panel (a gallery of track objects): the run ends with the level.
    Print(line);
    panelless_ = true;
    return true;
  }
  double lastPress = world.clock().time;
  Ref<GameManager> game = GameManager::Instance();
  const double giveUp = options_.videoSeconds + 4;
  while (world.clock().time - lastPress < options_.panelSeconds) {
    for (int i = 0; i < 6; ++i) {
      // A video is asked for once; a no-thanks or continue tap that came while the panel
      // was already moving on is ignored by the panel, so those may be tapped again.
      const bool video = options_.takeVideos && i < 2;
      if (video && askedAt[i] >= 0) continue;
      if (i >= 4 && (!options_.takeVideos || askedAt[i - 4] < 0 || world.clock().time - askedAt[i - 4] < giveUp))
        continue;
      const char* name = i < 4 ? names[i] : kFallback[i - 4];
      if (!MayBePressable(controls[i])) continue;
      // The level's money is all in the balance by the time continue is offered: the
      // level's line holds the balance just before the tap.
      if (i == 3) line["balance"] = Prefs::GetInt(CurrencyManager::kCurrencyKey, 0);
      if (!SimScript::PressIfPressable(driver_, name)) continue;
      Log::Info(std::string("bot: pressed ") + name);
      if (video) askedAt[i] = world.clock().time;
      lastPress = world.clock().time;
      if (i == 3) {
        Print(line);
        return true;
      }
      // Give the panel time to move before looking again.
      driver_.RunSeconds(0.4f);
      break;
    }
    driver_.RunFrames(kPanelLookFrames);
    if (!game) return true;  // the next level is loading already
  }
  why = "the success panel offered no button for " + std::to_string(static_cast<int>(options_.panelSeconds)) + " s";
  return false;
}

bool BotRun::Retry(Json& line, std::string& why) {
  World& world = driver_.world();
  const double since = world.clock().time;
  const std::vector<Ref<GameObject>> retry = ControlsNamed(world, "retryButton");
  if (retry.empty()) {
    Print(line);
    why = "the scene has no fail panel to retry from";
    return false;
  }
  while (world.clock().time - since < options_.panelSeconds) {
    if (MayBePressable(retry) && SimScript::PressIfPressable(driver_, "retryButton")) {
      Print(line);
      return true;
    }
    driver_.RunFrames(kPanelLookFrames);
  }
  Print(line);
  why = "the fail panel offered no retry button for " + std::to_string(static_cast<int>(options_.panelSeconds)) + " s";
  return false;
}

int BotRun::Run() {
  const auto wallStart = std::chrono::steady_clock::now();
  int attempts = 0, status = 0;
  for (;;) {
    if (!WaitForLevel()) {
      Json error = {{"level", level_}, {"error", "no level came to its start screen"}};
      Print(error);
      status = 1;
      break;
    }
    const int display = SceneController::LevelDisplayNo();
    if (options_.lastLevel > 0 ? display > options_.lastLevel : won_ > 0) break;
    if (display != level_) attempts = 0;
    level_ = display;
    const LevelManager* lm = LevelManager::Instance();
    asset_ = lm ? lm->levelAssetPath : "";
    std::string why;
    const Outcome outcome = Play(why);
    if (outcome == Outcome::Stuck) {
      Json error = {{"level", level_}, {"asset", asset_}, {"error", why}};
      Print(error);
      status = 1;
      break;
    }
    gameSeconds_ += endTime_ - startTime_;
    Json line = Line(outcome);
    if (outcome == Outcome::Success) {
      ++won_;
      if (!WalkSuccessPanel(line, why)) {
        Print(Json{{"level", level_}, {"asset", asset_}, {"error", why}});
        status = 1;
        break;
      }
      if (panelless_) break;
      attempts = 0;
      level_ = 0;  // a level played again later (a boost, a repeat) starts its count anew
    } else {
      ++failed_;
      if (++attempts >= options_.mostAttempts) {
        Print(line);
        Print(Json{{"level", level_}, {"asset", asset_},
                   {"error", "failed " + std::to_string(attempts) + " times in a row"}});
        status = 1;
        break;
      }
      if (!Retry(line, why)) {
        Print(Json{{"level", level_}, {"asset", asset_}, {"error", why}});
        status = 1;
        break;
      }
    }
    // Wait for the load that the button started.
    Ref<GameManager> old = GameManager::Instance();
    for (int i = 0; i < kLoadFrames && old; ++i) driver_.RunFrames(1);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  Json totals = Json::object();
  totals["levels"] = won_;  // the levels played through
  totals["won"] = won_;
  totals["failed"] = failed_;
  totals["seconds"] = Rounded(gameSeconds_, 1e3);
  totals["balance"] = Prefs::GetInt(CurrencyManager::kCurrencyKey, 0);
  totals["wallSeconds"] = Rounded(wall, 1e3);
  Print(totals);
  return status;
}

}  // namespace rs::bot
