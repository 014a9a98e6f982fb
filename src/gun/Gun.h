#pragma once
// One weapon tier. Only what the game flow reads is here so far; the gun fills it in.
#include <vector>

#include "gun/CollectableStickman.h"
#include "platform/core/Object.h"
#include "platform/scene/Component.h"

namespace rs {

class Gun : public Component {
 public:
  /// The stickmen in the gun, in slot order.
  std::vector<Ref<CollectableStickman>> collectedStickmen;
};

}  // namespace rs
