#pragma once
// The weapon ladder of the level. Only what the game flow uses is here so far;
// gun progression fills it in.
#include "gun/Gun.h"
#include "platform/scene/MonoSingleton.h"

namespace rs {

class GunManager : public MonoSingleton<GunManager> {
 public:
  /// Boot step: builds the level's tiers and the start stickmen. (Filled in by gun progression.)
  virtual void Init() {}

  /// The tier that holds the stickmen.
  Ref<Gun> currentGun;
};

}  // namespace rs
