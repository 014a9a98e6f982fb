/*
 * Takes money from the player in small deposits and unlocks a field once all of it has landed. Two
 * counters start at the price: _actualMoneyAmountLeft falls when a deposit is taken,
 * _moneyAmountLeftToUnlock when it arrives, so their difference is the money in flight. Interract
 * works on the first and sends a flying object, whose landing calls AddMoneyToPayment; that lowers
 * the second, redraws the pad and checks for completion. Start must run before the first deposit,
 * since it fills both counters.
 */
#include "track/PaymentArea.h"

#include <algorithm>
#include <string>

#include "economy/CurrencyManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/WorldText.h"
#include "presentation/Extentions.h"
#include "presentation/Haptics.h"
#include "track/TrackCalls.h"
#include "track/UnlockableField.h"

namespace rs {
namespace {
// Integer division sets the step: a price of 500 gives 25 a deposit, and 210 gives 10, so 21
// deposits instead of 20.
constexpr int kDepositsPerPrice = 20;
constexpr float kGrowSeconds = 0.3f;
constexpr float kFlySeconds = 0.65f;
constexpr float kFlyHeight = 3.5f;
}  // namespace

void PaymentArea::DeclareFields(FieldList<PaymentArea>& f) {
  f.Add("_price", &PaymentArea::_price)
      .Add("_fillImage", &PaymentArea::_fillImage)
      .Add("_moneyText", &PaymentArea::_moneyText)
      .Add("_unlockableField", &PaymentArea::_unlockableField)
      .Add("_moneyAmountLeftToUnlock", &PaymentArea::_moneyAmountLeftToUnlock)
      .Add("_actualMoneyAmountLeft", &PaymentArea::_actualMoneyAmountLeft)
      .Add("_lastDepositTime", &PaymentArea::_lastDepositTime)
      .Add("_moneyObject", &PaymentArea::_moneyObject);
}

RS_REGISTER_COMPONENT(PaymentArea);

void PaymentArea::Start() {
  // Both counters restart from the price here, replacing any values loaded through the declared
  // fields.
  _moneyAmountLeftToUnlock = _price;
  _actualMoneyAmountLeft = _price;
  ShowMoney(_price);
  // The authored scale must be read before ShowFill(0), which sets x and z to 0; read later, the
  // fill could never grow.
  if (Transform* fill = _fillImage.Get()) fillScale_ = fill->localScale();
  ShowFill(0);
  // The search starts at the parent so that it reaches siblings; a pad without a parent searches
  // itself.
  Transform* parent = transform().parent();
  GameObject& around = parent ? parent->gameObject() : gameObject();
  _unlockableField = around.GetComponentInChildren<UnlockableField>();
}

void PaymentArea::ShowMoney(int amount) {
  if (WorldText* text = _moneyText.Get()) text->SetText("$" + Extentions::ToStringShortenedNumber(amount));
}

void PaymentArea::ShowFill(float amount) {
  fillAmount_ = amount;
  if (Transform* fill = _fillImage.Get()) {
    const float f = std::clamp(amount, 0.0f, 1.0f);
    fill->SetLocalScale(Vector3{fillScale_.x * f, fillScale_.y, fillScale_.z * f});
  }
}

void PaymentArea::Interract(Transform& interractor) {
  CurrencyManager* currency = CurrencyManager::Instance();
  // With no CurrencyManager the balance counts as 0, so the check below returns before currency is
  // used.
  const int balance = currency ? currency->currencyCount : 0;
  const float now = Time::time();
  if (now - _lastDepositTime < kDepositInterval || _actualMoneyAmountLeft <= 0 || balance <= 0) return;
  _lastDepositTime = now;
  // At this point at least 1 is left to pay, so neither branch exceeds the remainder and the
  // deposits add up to exactly the price.
  int m = _price < kDepositsPerPrice ? 1 : std::min(_price / kDepositsPerPrice, _actualMoneyAmountLeft);
  Log::Info("After Actual Money:" + std::to_string(m));
  // A short balance shrinks the deposit: with a step of 25 and 7 in hand, 7 is taken.
  m = m <= 0 ? 1 : std::min(m, balance);
  Log::Info("After Currency Money:" + std::to_string(m));
  _actualMoneyAmountLeft -= m;
  // The price cannot be 0 here, because Start would then have left nothing to pay and the check
  // above would have returned. For a price of 500, the first 25 gives 0.05, and Play gets 0.85 as
  // its last argument.
  const float paid = static_cast<float>(_price - _actualMoneyAmountLeft) / static_cast<float>(_price);
  TrackCalls::Play("Pop", 0.0f, 0.4f, paid + 0.8f);
  Haptics::Light();
  currency->AddCurrencyCount(-m, kMoneySource);

  const float yaw = Random::Range(0.0f, 360.0f);
  GameObject* money = _moneyObject.Instantiate(interractor.position(), Quaternion::Euler(-90, yaw, 0));
  // With nothing to fly, the deposit is credited at once, as the money has already left the
  // balance.
  if (!money) {
    AddMoneyToPayment(m);
    return;
  }
  Transform& t = money->transform();
  t.SetLocalScale(Vector3::zero());
  Tweens::Scale(t, 1.0f, kGrowSeconds).SetEase(Ease::Linear);
  Tweens::Rotate(t, Vector3{-90, 0, 0}, kFlySeconds).SetEase(Ease::Linear);
  // The landing callback goes through this reference, so the credit is skipped if the pad no
  // longer resolves by then.
  Ref<PaymentArea> pad(this);
  Tweens::Jump(t, transform().position(), kFlyHeight, 1, kFlySeconds).SetEase(Ease::Linear).OnComplete([money, pad, m] {
    TrackCalls::Destroy(*money);
    if (PaymentArea* p = pad.Get()) p->AddMoneyToPayment(m);
  });
}

void PaymentArea::AddMoneyToPayment(int addedMoney) {
  _moneyAmountLeftToUnlock -= addedMoney;
  Log::Info(std::to_string(addedMoney));
  ShowMoney(_moneyAmountLeftToUnlock);
  ShowFill(static_cast<float>(_price - _moneyAmountLeftToUnlock) / static_cast<float>(_price));
  CheckPaymentCompleted();
}

void PaymentArea::CheckPaymentCompleted() {
  // Money still in flight keeps this above 0, so the last landing unlocks, not the last deposit.
  // The flag keeps a further call from unlocking twice.
  if (_moneyAmountLeftToUnlock > 0 || unlocked_) return;
  unlocked_ = true;
  Tweens::Scale(transform(), 0.0f, 0.3f).SetEase(Ease::InSine);
  if (UnlockableField* field = _unlockableField.Get()) field->Unlock();
  else Log::Error("PaymentArea: " + gameObject().name() + " has no field to unlock beside it");
}

}  // namespace rs
