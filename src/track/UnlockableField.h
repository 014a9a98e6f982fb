#pragma once
// Base of an area that a payment unlocks (a PaymentArea pays for it). The level's
// author binds calls to its two events; kinds say what unlocking does.
#include "platform/assets/Fields.h"
#include "platform/assets/SceneEvent.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace rs {

class UnlockableField : public Component {
 public:
  static void DeclareFields(FieldList<UnlockableField>& f);

  /// Calls bound to the field being unlocked by a payment.
  SceneEvent<> OnUnlocked;
  /// Calls bound to the field being set up as already unlocked.
  SceneEvent<> OnInitunlocked;
  /// The field is unlocked.
  bool _isActivated = false;

  /// The payment is complete.
  virtual void Unlock() = 0;
  /// The field starts unlocked.
  virtual void InitUnlock() = 0;

  /// The object's world position.
  Vector3 GetWorldPos() const;
  bool IsActivated() const { return _isActivated; }
};

}  // namespace rs
