#pragma once
// A money pickup on the track (also a reward a target may hold): touching it
// flies one coin to the money counter, which adds 1 to the level's money when it
// arrives; the pickup shrinks away.
#include "platform/assets/Fields.h"
#include "player/Interractable.h"
#include "track/IBreakeReward.h"

namespace rs {

class Collectable : public Interractable, public IBreakeReward {
 public:
  /// Seconds until a picked-up coin's object is gone.
  static constexpr float kDestroyDelay = 0.31f;

  void Interract(Transform& interractor) override;
  /// Released by a target: nothing to get ready.
  void Activate() override {}

  /// It has been picked up.
  bool IsCollected() const { return collected_; }

 private:
  bool collected_ = false;
};

}  // namespace rs
