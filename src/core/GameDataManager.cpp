/*
 * Binds the shared stickman colours and the bonus flag to field names and registers the component
 * by type.
 */
#include "core/GameDataManager.h"

#include "platform/assets/ComponentRegistry.h"

namespace rs {

void GameDataManager::DeclareFields(FieldList<GameDataManager>& f) {
  f.Add("stickmanColors", &GameDataManager::stickmanColors)
      .Add("isMoneyMultiplierBonusEnabled", &GameDataManager::isMoneyMultiplierBonusEnabled);
}

RS_REGISTER_COMPONENT(GameDataManager);

}  // namespace rs
