#pragma once
// The bar that shows the weapon tiers of the level. Only the object is here so
// far (the start screen shows it when the level starts); gun progression fills it in.
#include "platform/scene/MonoSingleton.h"

namespace rs {

class GunProgressionSlide : public MonoSingleton<GunProgressionSlide> {};

}  // namespace rs
