/*
 * Lists the state and events that derived kinds such as UnlockableArea take over with Inherit, and
 * reads the position from the transform.
 */
#include "track/UnlockableField.h"

#include "platform/scene/Transform.h"

namespace rs {

void UnlockableField::DeclareFields(FieldList<UnlockableField>& f) {
  f.Add("OnUnlocked", &UnlockableField::OnUnlocked)
      .Add("OnInitunlocked", &UnlockableField::OnInitunlocked)
      .Add("_isActivated", &UnlockableField::_isActivated);
}

Vector3 UnlockableField::GetWorldPos() const { return transform().position(); }

}  // namespace rs
