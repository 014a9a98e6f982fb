/*
 * Declares a level root's stored fields and, when the level is created, switches on one of its two
 * variant sections.
 */
#include "core/Level.h"

#include "core/RemoteConfigManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"

namespace rs {

void Level::DeclareFields(FieldList<Level>& f) {
  f.Add("maxGunIndex", &Level::maxGunIndex)
      .Add("environmentIndex", &Level::environmentIndex)
      .Add("isVarianted", &Level::isVarianted)
      .Add("variants", &Level::variants)
      .Add("roadWidth", &Level::roadWidth);
}

void Level::Awake() {
  if (!isVarianted) return;
  // The index must agree with the order in which BuildLevel writes `variants`: true gives 0 for
  // Short, false gives 1 for Long.
  const int index = VariantIndex(RemoteConfigManager::IsLevelShort());
  if (GameObject* variant = variants[index].Get()) {
    variant->SetActive(true);
  } else {
    Log::Error("Level '" + gameObject().name() + "': varianted, but variant " + std::to_string(index) +
               " is not set; the level plays without it");
  }
}

RS_REGISTER_COMPONENT(Level);

}  // namespace rs
