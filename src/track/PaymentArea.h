#pragma once
// A pad on which the player pays, piece by piece, to unlock a field: each contact
// takes a twentieth of the price (1 below a price of 20, never more than is left
// or than the player has) from the balance at once; the money flies onto the pad,
// and when all of it has arrived the pad shrinks away and the field unlocks.
#include "platform/assets/Fields.h"
#include "platform/assets/TemplateRef.h"
#include "platform/core/Object.h"
#include "player/Interractable.h"

namespace rs {

class UnlockableField;
class WorldText;

class PaymentArea : public Interractable {
 public:
  static void DeclareFields(FieldList<PaymentArea>& f);

  /// Seconds between two deposits at least.
  static constexpr float kDepositInterval = 0.07f;
  /// The money transaction its deposits are booked as.
  static constexpr const char* kMoneySource = "money_spent_on_payment_area";

  /// Money needed to unlock.
  int _price = 0;
  /// The fill shown on the pad: its x and z scale grow from 0 to their authored size.
  Ref<Transform> _fillImage;
  /// Money still to pay.
  Ref<WorldText> _moneyText;
  /// The field this pad unlocks; found among the pad's siblings when it first runs.
  Ref<UnlockableField> _unlockableField;
  /// Money still to arrive at the pad.
  int _moneyAmountLeftToUnlock = 0;
  /// Money still to be taken from the player.
  int _actualMoneyAmountLeft = 0;
  /// Game clock at the last deposit.
  float _lastDepositTime = 0;
  /// The flying money.
  TemplateRef _moneyObject;

  void Start() override;
  /// One deposit, when the interval, the price left and the balance allow.
  void Interract(Transform& interractor) override;
  /// `addedMoney` arrived at the pad.
  void AddMoneyToPayment(int addedMoney);
  /// All the money arrived: the pad goes, the field unlocks.
  void CheckPaymentCompleted();

  /// The share paid, 0..1, as the fill shows it.
  float fillAmount() const { return fillAmount_; }

 private:
  void ShowMoney(int amount);
  void ShowFill(float amount);
  Vector3 fillScale_ = Vector3::one();
  float fillAmount_ = 0;
  bool unlocked_ = false;
};

}  // namespace rs
