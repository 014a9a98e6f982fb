#pragma once
// A pickup that joins the pile (VerticalStack) the player carries.
#include "player/Interractable.h"

namespace rs {

class Stackable : public Interractable {
 public:
  /// Collider off; onto the pile among the touching object's children.
  void Interract(Transform& interractor) override;
};

}  // namespace rs
