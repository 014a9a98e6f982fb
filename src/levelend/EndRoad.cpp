/*
 * Links a block's obstacles to their money, and on registration flashes the slabs, reports the
 * block to BreakableLevelEnd and sets the level's money multiplier in CurrencyManager. Awake pairs
 * obstacles and money groups by child index, and Start must have read the slab colour before
 * RegisterMultiplier runs, because the flash fades back to that colour.
 */
#include "levelend/EndRoad.h"

#include <string>

#include "core/RemoteConfigManager.h"
#include "economy/CurrencyManager.h"
#include "levelend/BreakableLevelEnd.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/WorldText.h"
#include "presentation/AudioManager.h"
#include "presentation/Extentions.h"
#include "track/Breakable.h"

namespace rs {

void EndRoad::DeclareFields(FieldList<EndRoad>& f) {
  f.Add("secondBreakableHealth", &EndRoad::secondBreakableHealth)
      .Add("secondRowObstacles", &EndRoad::secondRowObstacles)
      .Add("blocks", &EndRoad::blocks)
      .Add("multiplier", &EndRoad::multiplier)
      .Add("multiplierText", &EndRoad::multiplierText)
      .Add("breakableObstaclesTransform", &EndRoad::breakableObstaclesTransform)
      .Add("moneyTransform", &EndRoad::moneyTransform)
      .Add("current", &EndRoad::current);
}

RS_REGISTER_COMPONENT(EndRoad);

std::string EndRoad::Label(int multiplier) { return "x" + std::to_string(multiplier); }

// At t = 0 the pieces are white and at t = 1 they have `color`: a channel of 0.2 shows 0.8 at t =
// 0.25. Lists shorter than two and empty references are fine.
void EndRoad::Flash(const std::vector<Ref<MeshRenderer>>& pieces, Color color, float t) {
  const Color shown = Color::Lerp(Color::white(), color, t);
  for (size_t i = 0; i < pieces.size() && i < 2; ++i)
    if (MeshRenderer* r = pieces[i].Get()) r->color = shown;
}

void EndRoad::Awake() {
  Transform* obstacles = breakableObstaclesTransform.Get();
  Transform* money = moneyTransform.Get();
  if (!obstacles) return;
  for (int i = 0; i < obstacles->childCount(); ++i) {
    // The index counts children without a Breakable too, so skipping child 1 still leaves child 2
    // with money group 2.
    Breakable* obstacle = obstacles->GetChild(i)->gameObject().GetComponent<Breakable>();
    if (!obstacle) continue;
    // Cleared before the group is looked up, so an obstacle with no group ends up with no rewards
    // rather than keeping those it had.
    obstacle->breakeRewards.clear();
    if (!money || i >= money->childCount()) {
      Log::Error("EndRoad: " + gameObject().name() + " has no money group for obstacle " + std::to_string(i));
      continue;
    }
    for (Transform* coin : money->GetChild(i)->children()) obstacle->breakeRewards.emplace_back(coin);
  }
}

void EndRoad::Start() {
  // Only the first slab is read, so a second slab of another colour also ends its flash in the
  // first one's. Without a first slab `current` keeps its value.
  if (!blocks.empty())
    if (MeshRenderer* first = blocks[0].Get()) current = first->color;
}

void EndRoad::ApplyAuthoredValues() {
  for (const Ref<Breakable>& ref : secondRowObstacles) {
    Breakable* obstacle = ref.Get();
    if (!obstacle) continue;
    // The health is set even when the obstacle has no text to show it.
    obstacle->health = secondBreakableHealth;
    if (WorldText* text = obstacle->healthText.Get())
      text->SetText(Extentions::ToStringShortenedNumber(secondBreakableHealth));
  }
  if (WorldText* text = multiplierText.Get()) text->SetText(Label(multiplier));
}

void EndRoad::RegisterMultiplier() {
  // The tween runs for 1.8 seconds and the block may be gone before it ends, so the callback holds
  // a Ref and checks it at each step.
  Ref<EndRoad> self(this);
  const Color color = current;
  Tweens::FloatValue(0.0f, 1.0f, kFlashSeconds, [self, color](float t) {
    if (self) Flash(self->blocks, color, t);
  }).SetTarget(this);
  if (BreakableLevelEnd* road = BreakableLevelEnd::Instance()) road->RegisterHighScore(*this);
  if (AudioManager* audio = AudioManager::Instance()) audio->Play("Special & Powerup (21)", 0.0f, 0.33f, 1.0f);
  // The amount is assigned, not accumulated, so the last block registered decides: with a level
  // multiplier of 1.5, blocks of 2 and then 3 give 3 and then 4.5.
  if (CurrencyManager* currency = CurrencyManager::Instance())
    currency->multiplierAmount = RemoteConfigManager::LevelMoneyMultiplier() * static_cast<float>(multiplier);
  Log::Info("MultiplierRegistered");
}

}  // namespace rs
