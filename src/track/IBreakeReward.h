#pragma once
// What a reward held inside a breakable target answers to when the target is set
// up: a stickman registers itself, a money pickup does nothing.

namespace rs {

class IBreakeReward {
 public:
  virtual ~IBreakeReward() = default;
  /// The holding target was initialised; the reward gets ready to be thrown out.
  virtual void Activate() = 0;
};

}  // namespace rs
