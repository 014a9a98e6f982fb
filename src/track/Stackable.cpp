/*
 * Moves a touched pickup onto a stack found under the object that touched it.
 */
#include "track/Stackable.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "track/VerticalStack.h"

namespace rs {

RS_REGISTER_COMPONENT(Stackable);

void Stackable::Interract(Transform& interractor) {
  // Switched off before the search, so a touch by an object without a stack also ends the pickup's
  // contacts.
  if (Collider* collider = GetComponent<Collider>()) collider->SetEnabled(false);
  if (VerticalStack* stack = interractor.gameObject().GetComponentInChildren<VerticalStack>())
    stack->AddToStack(transform());
}

}  // namespace rs
