#pragma once
// What every track object the player can touch answers to: the player's trigger
// volume entering, staying in and leaving the object's volume. Track objects
// override what they need; the rest does nothing.
#include "platform/scene/Component.h"

namespace rs {

class Transform;

class Interractable : public Component {
 public:
  /// The player's volume entered this object's volume; `interractor` is the player's transform.
  virtual void Interract(Transform& interractor) {}
  /// Every physics step while the two volumes overlap.
  virtual void InterractStay(Transform& interractor) {}
  /// The volumes stopped overlapping.
  virtual void InterractExit(Transform& interractor) {}
};

}  // namespace rs
