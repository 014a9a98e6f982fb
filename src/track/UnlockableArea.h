#pragma once
// The plain kind of unlockable field: unlocking hides what closes it (a barrier,
// a padlock) and shows what it opens, with a pop, then raises the field's event.
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "track/UnlockableField.h"

namespace rs {

class GameObject;

class UnlockableArea : public UnlockableField {
 public:
  static void DeclareFields(FieldList<UnlockableArea>& f);

  /// Shown once unlocked (authored inactive).
  std::vector<Ref<GameObject>> content;
  /// Hidden once unlocked.
  std::vector<Ref<GameObject>> locks;

  void Unlock() override;
  void InitUnlock() override;

 private:
  void Open(bool pop);
};

}  // namespace rs
