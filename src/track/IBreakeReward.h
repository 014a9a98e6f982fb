#pragma once
// What a reward held inside a breakable target answers to when the target is set
// up: a stickman registers itself, a money pickup does nothing.
#include <vector>

#include "platform/core/Object.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace rs {

class IBreakeReward {
 public:
  virtual ~IBreakeReward() = default;
  /// The holding target was initialised; the reward gets ready to be thrown out.
  virtual void Activate() = 0;

  /// Activates the reward on each of a target's reward objects that has one.
  static void ActivateAll(const std::vector<Ref<Transform>>& rewards) {
    for (const Ref<Transform>& reward : rewards)
      if (Transform* t = reward.Get())
        if (auto* r = t->gameObject().GetComponent<IBreakeReward>()) r->Activate();
  }
};

}  // namespace rs
