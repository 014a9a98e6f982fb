/*
 * Looks pointers up in the shared clone table; the unchecked downcasts rely on each object being
 * paired with a GameObject and each component with a Component.
 */
#include "platform/assets/FieldCopier.h"

#include "platform/scene/Component.h"

namespace rs {

GameObject* FieldCopier::Map(GameObject* object) const {
  if (!object) return nullptr;
  auto it = clones_.find(object);
  return it == clones_.end() ? object : static_cast<GameObject*>(it->second);
}

Component* FieldCopier::Map(Component* component) const {
  if (!component) return nullptr;
  auto it = clones_.find(component);
  return it == clones_.end() ? component : static_cast<Component*>(it->second);
}

}  // namespace rs
