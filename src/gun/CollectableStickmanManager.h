#pragma once
// The registry of the stickmen placed in the level: it colours them all at level
// start (and again when the creative panel asks).
#include <vector>

#include "gun/CollectableStickman.h"
#include "platform/assets/Fields.h"
#include "platform/math/Math.h"
#include "platform/scene/MonoSingleton.h"

namespace rs {

class CollectableStickmanManager : public MonoSingleton<CollectableStickmanManager> {
 public:
  static void DeclareFields(FieldList<CollectableStickmanManager>& f);

  /// Registered stickmen.
  std::vector<Ref<CollectableStickman>> stickmen;
  /// Colour given to every registered stickman at level start.
  Color stickmanColor = Color::white();

  /// Boot step: the colour "StickmenColorIndex" picks, every active stickman of the
  /// scene registered and initialised, then coloured.
  virtual void Init();
  /// Colours the first renderer of every registered stickman's model. Stickmen
  /// destroyed since they were registered are dropped from the list.
  void ChangeStickmenColor(Color clr);
};

}  // namespace rs
