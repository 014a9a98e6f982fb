/*
 * Sets up the listed guns, then fires them in an endless round at the target of the same index,
 * topping up worn targets just before each shot.
 */
#include "gun/ArmoryRange.h"

#include <algorithm>

#include "gun/FlameThrower.h"
#include "gun/Gun.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "track/Breakable.h"

namespace rs {

void ArmoryRange::DeclareFields(FieldList<ArmoryRange>& f) {
  f.Add("guns", &ArmoryRange::guns)
      .Add("targets", &ArmoryRange::targets)
      .Add("firstDelay", &ArmoryRange::firstDelay)
      .Add("turnSeconds", &ArmoryRange::turnSeconds)
      .Add("restSeconds", &ArmoryRange::restSeconds)
      .Add("mendBelow", &ArmoryRange::mendBelow)
      .Add("mendTo", &ArmoryRange::mendTo);
}

void ArmoryRange::Start() {
  for (const Ref<Gun>& gun : guns) {
    if (!gun) continue;
    gun->Init();
    if (auto* flamethrower = dynamic_cast<FlameThrower*>(gun.Get())) flamethrower->StartFlameEffect();
  }
  StartCoroutine(Shoot());
}

Coroutine ArmoryRange::Shoot() {
  co_await Seconds(firstDelay);
  for (;;) {
    // The shorter list sets the round, so a gun or target without a partner is left out.
    const size_t n = std::min(guns.size(), targets.size());
    for (size_t i = 0; i < n; ++i) {
      Gun* gun = guns[i].Get();
      Breakable* target = targets[i].Get();
      if (gun && target) {
        // With the default values a target at 299 goes to 999, while one at 300 is shot as it is.
        if (target->health < mendBelow) target->health = mendTo;
        gun->Fire(target->transform());
      }
      // Also waited for an empty pair, which keeps the rhythm of the others.
      co_await Seconds(turnSeconds);
    }
    // Added to the last turn's wait: 0.86 seconds with the defaults. Without any pairs it is the
    // loop's only suspension.
    co_await Seconds(restSeconds);
  }
}

RS_REGISTER_COMPONENT(ArmoryRange);

}  // namespace rs
