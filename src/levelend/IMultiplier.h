#pragma once
// Something the level's author can wire to set the level's money multiplier.

namespace rs {

class IMultiplier {
 public:
  virtual ~IMultiplier() = default;
  /// Starts the multiplier.
  virtual void ActivateMultiplier() = 0;
};

}  // namespace rs
