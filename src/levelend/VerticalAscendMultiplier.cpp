/*
 * Lifts the player with a tween and, at each tween update, compares the player's height with the
 * next pad of the column. currentMultiplierIndex is the cursor and only moves forward here, so one
 * climb triggers a pad once. CheckMultipliers relies on the transform that ActivateMultiplier
 * stores before the tween starts. The end of the tween wins the level, whichever pad was reached.
 */
#include "levelend/VerticalAscendMultiplier.h"

#include "core/GameManager.h"
#include "economy/CurrencyManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "player/Player.h"
#include "presentation/Haptics.h"
#include "ui/UISuccessPanelCurrencyCount.h"

namespace rs {

void VerticalAscendMultiplier::DeclareFields(FieldList<VerticalAscendMultiplier>& f) {
  f.Add("multiplierColors", &VerticalAscendMultiplier::multiplierColors)
      .Add("multipliers", &VerticalAscendMultiplier::multipliers)
      .Add("ascendTime", &VerticalAscendMultiplier::ascendTime)
      .Add("currentMultiplierIndex", &VerticalAscendMultiplier::currentMultiplierIndex)
      .Add("ascendHeight", &VerticalAscendMultiplier::ascendHeight);
}

RS_REGISTER_COMPONENT(VerticalAscendMultiplier);

void VerticalAscendMultiplier::ActivateMultiplier() {
  Player* player = Player::Instance();
  if (!player) {
    Log::Error("VerticalAscendMultiplier: no player to lift");
    return;
  }
  playerTransform = &player->transform();
  Transform& t = player->transform();
  // The tween outlives this call, so its callback tests a Ref in case the component is gone by
  // then.
  Ref<VerticalAscendMultiplier> self(this);
  Tweens::MoveY(t, t.position().y + ascendHeight, ascendTime)
      .SetEase(Ease::OutSine)
      .OnUpdate([self] {
        if (self) self->CheckMultipliers();
      })
      .OnComplete([] {
        if (GameManager* game = GameManager::Instance()) game->SuccessLevel(0.3f);
      });
}

void VerticalAscendMultiplier::CheckMultipliers() {
  Transform* player = playerTransform.Get();
  if (!player) return;
  // The column ends somewhere: past its top pad there is nothing left to pass.
  while (currentMultiplierIndex >= 0 && currentMultiplierIndex < static_cast<int>(multipliers.size())) {
    Transform* pad = multipliers[static_cast<size_t>(currentMultiplierIndex)].Get();
    // A pad counts once the player is strictly above it. The loop goes on after each pad, so a
    // long frame that crosses three pads triggers all three in order; an unset pad is stepped
    // over, not waited for.
    if (pad && player->position().y <= pad->position().y) break;
    if (pad) TriggerMultiplier(currentMultiplierIndex);
    ++currentMultiplierIndex;
  }
}

void VerticalAscendMultiplier::TriggerMultiplier(int index) {
  Transform* pad = index >= 0 && index < static_cast<int>(multipliers.size())
                       ? multipliers[static_cast<size_t>(index)].Get()
                       : nullptr;
  if (!pad) return;
  Tweens::PunchScale(*pad, Vector3::one() * 0.4f, 0.5f, 0, 0);
  // Colours repeat when there are fewer than pads: with three colours, pad 4 takes colour 1.
  if (!multiplierColors.empty())
    if (auto* renderer = pad->gameObject().GetComponentInChildren<MeshRenderer>())
      renderer->color = multiplierColors[static_cast<size_t>(index) % multiplierColors.size()];
  Haptics::Light();
  CurrencyManager* currency = CurrencyManager::Instance();
  UISuccessPanelCurrencyCount* readout = UISuccessPanelCurrencyCount::Instance();
  // Assigned, not added up, so the last pad passed decides: pad 0 gives 1.0 and pad 3 gives 1.3.
  if (currency) currency->multiplierAmount = 1.0f + 0.1f * static_cast<float>(index);
  if (currency && readout) readout->AssignCurrencyAmountToDisplay();
  else Log::Info("You need to add a currency in order to make multipliers work");
}

}  // namespace rs
