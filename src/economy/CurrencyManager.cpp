#include "economy/CurrencyManager.h"

#include "core/GameManager.h"
#include "economy/MoneyManager.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/math/Math.h"
#include "platform/store/Prefs.h"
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

void CurrencyManager::DecreaseCurrencyCount(int32_t count) {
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
  const float multiplied = static_cast<float>(temporaryCollectedCount) * multiplierAmount;
  return Mathf::TruncToInt32(multiplied);
}

void CurrencyManager::AwardPlayerTheCollectedTemporaryCurrency() {
  const int32_t amount = GetMultipliedTemporaryCurrencyCount();
  AddCurrencyCount(amount);
  temporaryCollectedCount = 0;
}

RS_REGISTER_COMPONENT(CurrencyManager);
RS_REGISTER_COMPONENT(MoneyManager);

}  // namespace rs
