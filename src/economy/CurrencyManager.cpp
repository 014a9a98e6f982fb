/*
 * Keeps two sums, the stored balance and the money claimed in the current level, and reports
 * changes of the balance as transaction records. Payments that name a source gather in a single
 * booking, which goes out when another source pays, at LateUpdate, before an award or on
 * destruction. The award adds the multiplied claim to the balance, clears the claim and sends its
 * own record.
 */
#include "economy/CurrencyManager.h"

#include "core/GameManager.h"
#include "core/SceneController.h"
#include "economy/MoneyManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/math/Math.h"
#include "platform/services/Services.h"
#include "platform/store/Prefs.h"
#include "services/VantikWrapper.h"
#include "ui/UICollectable.h"

namespace rs {

void CurrencyManager::Awake() { Init(); }

void CurrencyManager::Init() {
  const int32_t stored = Prefs::GetInt(kCurrencyKey, 0);
  currencyCount = stored < 0 ? 0 : stored;
}

void CurrencyManager::Store() { Prefs::SetInt(kCurrencyKey, currencyCount); }

void CurrencyManager::SetCurrencyCount(int32_t count) {
  currencyCount = count;
  Store();
  if (UICollectable* counter = UICollectable::Instance()) counter->UpdateCurrencyText();
}

void CurrencyManager::AddCurrencyCount(int32_t count) {
  currencyCount = Mathf::SaturatingAdd(currencyCount, count);
  Store();
  if (UICollectable* counter = UICollectable::Instance()) counter->UpdateCurrencyText();
}

void CurrencyManager::AddCurrencyCount(int32_t count, std::string_view source) {
  const int32_t before = currencyCount;
  AddCurrencyCount(count);
  if (source != bookedSource_) SendBooked();
  // An empty source means no booking is open, so the level is read only for the first payment of a
  // booking.
  if (bookedSource_.empty()) bookedLevel_ = SceneController::AnalyticsLevel();
  bookedSource_ = source;
  booked_ += int64_t{currencyCount} - before;  // what the balance really took (it saturates)
}

void CurrencyManager::SendBooked() {
  if (bookedSource_.empty()) return;
  const int64_t amount = booked_;
  const std::string_view source = bookedSource_;
  // The booking is emptied before the record goes out, so the next call, from LateUpdate or
  // OnDestroy, finds nothing to send twice.
  booked_ = 0;
  bookedSource_ = {};
  // The level was taken when the booking began: the scene may be going by now.
  if (amount != 0) Services::Analytics().Transaction("money", bookedLevel_, amount, currencyCount, source);
}

void CurrencyManager::LateUpdate() { SendBooked(); }

void CurrencyManager::OnDestroy() { SendBooked(); }

void CurrencyManager::DecreaseCurrencyCount(int32_t count) {
  // The difference is taken in 64 bits and then clamped, so it cannot wrap round.
  currencyCount = Mathf::ClampToInt32(int64_t{currencyCount} - count);
  Store();
}

int32_t CurrencyManager::GetSumCurrencyCount() const {
  return Mathf::SaturatingAdd(currencyCount, temporaryCollectedCount);
}

void CurrencyManager::AddTemporaryCurrency(int32_t count) {
  temporaryCollectedCount = Mathf::SaturatingAdd(temporaryCollectedCount, count);
  if (GameManager* game = GameManager::Instance()) game->OnTemporaryCurrencyCollected.Invoke();
  if (UICollectable* counter = UICollectable::Instance()) counter->UpdateCurrencyTextTemporary();
}

void CurrencyManager::DecreaseTemporaryCurrency(int32_t count) {
  temporaryCollectedCount = Mathf::ClampToInt32(int64_t{temporaryCollectedCount} - count);
}

int32_t CurrencyManager::GetMultipliedTemporaryCurrencyCount() const {
  // NaN fails the comparison too.
  const float multiplier = multiplierAmount > 0.0f ? multiplierAmount : 0.0f;
  const float multiplied = static_cast<float>(temporaryCollectedCount) * multiplier;
  // The fraction is dropped: 15 collected at a multiplier of 1.5 gives 22.5 and pays 22.
  return Mathf::TruncToInt32(multiplied);
}

void CurrencyManager::AwardPlayerTheCollectedTemporaryCurrency() {
  SendBooked();  // money booked earlier in this frame goes out ahead of the award's record
  const int32_t before = currencyCount;
  AddCurrencyCount(GetMultipliedTemporaryCurrencyCount());
  temporaryCollectedCount = 0;
  // The record carries what the balance really gained: an award of 100 on a balance of 2147483640
  // stops at 2147483647 and is sent as 7.
  VantikWrapper::MoneyTransaction(int64_t{currencyCount} - before, currencyCount, kLevelFinishSource);
}

RS_REGISTER_COMPONENT(CurrencyManager);
RS_REGISTER_COMPONENT(MoneyManager);

}  // namespace rs
