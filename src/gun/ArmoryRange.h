#pragma once
// The showroom's firing range: each weapon of the Armory fires at its own target in
// turn, one after another down the shelf, then a pause, and again, so every recoil,
// casing, sound and shot can be seen and heard side by side. The guns are set up here
// (no gun manager runs in the showroom); the flamethrower's flame burns throughout; a
// target worn down is mended before it breaks.
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/Coroutine.h"

namespace rs {

class Breakable;
class Gun;

class ArmoryRange : public Component {
 public:
  static void DeclareFields(FieldList<ArmoryRange>& f);

  /// The weapons, in firing order.
  std::vector<Ref<Gun>> guns;
  /// Each weapon's target, same order.
  std::vector<Ref<Breakable>> targets;
  /// Seconds before the first shot.
  float firstDelay = 0.5f;
  /// Seconds from one weapon's shot to the next's.
  float turnSeconds = 0.06f;
  /// Seconds from the last weapon's shot to the first's again.
  float restSeconds = 0.8f;
  /// Hit points below which a target is mended, and what it is mended to.
  int mendBelow = 300;
  int mendTo = 999;

  void Start() override;

 private:
  Coroutine Shoot();
};

}  // namespace rs
