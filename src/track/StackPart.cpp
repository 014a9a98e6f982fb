/*
 * Hands a touched part to the forward line, provided its tag still marks it as collectable.
 */
#include "track/StackPart.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "track/ForwardStack.h"

namespace rs {

RS_REGISTER_COMPONENT(StackPart);

void StackPart::Interract(Transform&) {
  if (!gameObject().CompareTag(ForwardStack::kCollectablePartTag)) return;
  if (ForwardStack* line = ForwardStack::Instance()) {
    // Detached only once a line is found; without one the part stays under its parent.
    transform().SetParent(nullptr, true);
    line->AddPart(transform());
  }
}

}  // namespace rs
