#pragma once
// A part lying on the track that joins the forward line (ForwardStack) when the
// player touches it, while it is tagged "Collectable Part" (a part knocked off
// the line is tagged so again when it lands).
#include "player/Interractable.h"

namespace rs {

class StackPart : public Interractable {
 public:
  void Interract(Transform& interractor) override;
};

}  // namespace rs
