#pragma once
// A plain hit-point wall (not one of the gun's targets): the gun's stickman
// throw takes 1 per stickman from it, and at 0 it vanishes.
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace rs {

class WorldText;

class BreakbableWall : public Component {
 public:
  static void DeclareFields(FieldList<BreakbableWall>& f);

  int health = 0;
  Ref<WorldText> healthText;

  /// The text shows the hit points, written when the wall is created.
  void Awake() override { Init(); }
  /// The text shows `health` in plain decimal.
  void Init();
  /// `damage` hit points off; at 0 or less the wall vanishes.
  void TakeDamage(int damage);
  bool IsBroken() const { return health <= 0; }
};

}  // namespace rs
