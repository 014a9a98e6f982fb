/*
 * Raises a row of pads when a throw starts and turns one of them into the level's money multiplier
 * when it ends. Both steps pick pads by their position in the same wired list, so its order
 * decides the ripple as well as which factor counts. The result goes to the currency manager.
 */
#include "levelend/MultiplierManager.h"

#include <algorithm>
#include <string>

#include "core/GameDataManager.h"
#include "economy/CurrencyManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "levelend/EndRoad.h"
#include "platform/core/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tween.h"

namespace rs {
namespace {
constexpr const char* kIncomeLevelKey = "IncomeIncrementalLevel";
}  // namespace

void MultiplierManager::DeclareFields(FieldList<MultiplierManager>& f) {
  f.Add("mulipliers", &MultiplierManager::mulipliers).Add("animationCurve", &MultiplierManager::animationCurve);
}

RS_REGISTER_COMPONENT(MultiplierManager);

void MultiplierManager::ActivateMultipliers(int count) {
  count = std::clamp(count, 0, static_cast<int>(mulipliers.size()));
  for (int i = 0; i < count; ++i) {
    Muliplier* pad = mulipliers[static_cast<size_t>(i)].Get();
    if (!pad) continue;
    // Pad 0 starts at once and pad 10 after 0.3 s, so pad 10 is fully up at 0.95 s.
    const float delay = static_cast<float>(i) * kRippleSeconds;
    Transform& t = pad->transform();
    Tweens::LocalMoveY(t, 0.0f, kRiseSeconds).SetEase(animationCurve).SetDelay(delay);
    Tweens::Scale(t, 1.0f, kGrowSeconds).SetEase(animationCurve).SetDelay(delay);
  }
}

// The three factors multiply: income level 3 with the bonus on and a 1.4 pad gives 2 × 1.3 × 1.4 =
// 3.64. With no stored level the income factor is 1.
float MultiplierManager::MoneyMultiplier(const Muliplier& pad) {
  const GameDataManager* data = GameDataManager::Instance();
  const float bonus = data && data->isMoneyMultiplierBonusEnabled ? 2.0f : 1.0f;
  const float income = 1.0f + 0.1f * static_cast<float>(Prefs::GetInt(kIncomeLevelKey, 0));
  return bonus * income * pad.multiplier;
}

void MultiplierManager::RegisterMultiplier(int index) {
  if (index < 0 || index >= static_cast<int>(mulipliers.size()) || !mulipliers[static_cast<size_t>(index)]) {
    Log::Error("MultiplierManager: no pad " + std::to_string(index) + " in a row of " +
               std::to_string(mulipliers.size()) + "; the money multiplier stays as it is");
    return;
  }
  Muliplier& pad = *mulipliers[static_cast<size_t>(index)];
  const Color color = pad.multiplierMat.color;
  // The tween runs on after this call returns, so it tests a Ref at each step instead of using the
  // local reference.
  Ref<Muliplier> flashing(&pad);
  Tweens::FloatValue(0.0f, 1.0f, kFlashSeconds, [flashing, color](float t) {
    if (flashing) EndRoad::Flash(flashing->cubes, color, t);
  }).SetTarget(&pad);
  if (CurrencyManager* currency = CurrencyManager::Instance()) currency->multiplierAmount = MoneyMultiplier(pad);
}

}  // namespace rs
