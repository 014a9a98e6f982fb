#pragma once
// The stickman that stands with the player at the start of the level (its object
// also carries a CollectableStickman). It joins the gun with the first stickman
// collected, taking the slot after it.
#include "platform/scene/MonoSingleton.h"

namespace rs {

class CollectableStickman;

class StartStickman : public MonoSingleton<StartStickman> {
 public:
  /// Boot step: registers the stickman, initialises it and waits for the first
  /// OnStickmanCollected.
  virtual void Init();
  /// The first OnStickmanCollected: the volume goes off, "Pop_3", into the current
  /// gun; the listener removes itself (the signal is not raised again).
  void AddToGun();

  /// The stickman on this object.
  CollectableStickman* stickman() const;

 private:
  bool listening_ = false;
};

}  // namespace rs
