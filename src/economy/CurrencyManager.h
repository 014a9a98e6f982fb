#pragma once
// Money: the permanent balance, stored under "CurrencyCount", and the money
// collected in the level now being played, which is only a claim until the level
// is won and awarded with the level-end multiplier. Everything that earns or
// spends money goes through these operations; none writes the stored key itself.
//
// The manager belongs to the game scene, so every level starts with nothing
// collected and a multiplier of 1. Changes of the permanent balance are written at
// once. Sums saturate at the int32 range so no balance wraps round, and a negative
// stored balance (a purchase booked before the upgrade panel repaired it) reads as 0.
//
// The money ledger: every change of the balance in a level goes out as a money
// transaction record, so the balance after a level is the balance before plus the
// records sent for it. The award books the level's money ("money_gained_on_level_finish")
// as it moves into the balance; money paid straight into the balance by the level's
// targets is booked with its source, the payments of one frame together.
#include <cstdint>
#include <string_view>

#include "platform/scene/MonoSingleton.h"

namespace rs {

class CurrencyManager : public MonoSingleton<CurrencyManager> {
 public:
  static constexpr const char* kCurrencyKey = "CurrencyCount";

  /// Runs when the object is created, before anything asks for the balance.
  void Awake() override;
  /// currencyCount ← stored "CurrencyCount" (0 if absent or negative).
  void Init();

  int32_t GetCurrencyCount() const { return currencyCount; }
  /// Sets the balance, stores it, redraws the counter with the permanent balance.
  void SetCurrencyCount(int32_t count);
  /// Adds to the balance (spending passes the negated price), stores it, redraws.
  void AddCurrencyCount(int32_t count);
  /// AddCurrencyCount, and the change goes out as a money transaction from `source`
  /// (a string that lives as long as the program); the changes of one source in one
  /// frame make one record, sent at the end of the frame.
  void AddCurrencyCount(int32_t count, std::string_view source);
  /// Takes from the balance and stores it; the counter is not redrawn.
  void DecreaseCurrencyCount(int32_t count);

  int32_t GetTemporaryCurrencyCount() const { return temporaryCollectedCount; }
  /// Permanent plus collected.
  int32_t GetSumCurrencyCount() const;
  void SetTemporaryCurrencyCount(int32_t count) { temporaryCollectedCount = count; }
  /// Collected += count, then OnTemporaryCurrencyCollected, then the counter shows the sum.
  void AddTemporaryCurrency(int32_t count);
  void DecreaseTemporaryCurrency(int32_t count);

  /// Moves the multiplied collected money into the balance, books it as
  /// "money_gained_on_level_finish" and clears the collection. The multiplier keeps its value.
  void AwardPlayerTheCollectedTemporaryCurrency();

  void SetMultiplierAmount(float amount) { multiplierAmount = amount; }
  float GetMultiplierAmount() const { return multiplierAmount; }
  /// The collected money times the multiplier, truncated toward zero; changes nothing.
  /// A multiplier below 0 (or not a number) counts as 0: an award never takes money.
  int32_t GetMultipliedTemporaryCurrencyCount() const;

  /// The permanent balance ("CurrencyCount").
  int32_t currencyCount = 0;
  /// Money collected in this level, not yet awarded.
  int32_t temporaryCollectedCount = 0;
  /// Factor applied when the collected money is awarded.
  float multiplierAmount = 1.0f;

  /// Sends the booked changes not yet sent.
  void LateUpdate() override;
  void OnDestroy() override;

  static constexpr const char* kLevelFinishSource = "money_gained_on_level_finish";

 private:
  void Store();
  void SendBooked();

  std::string_view bookedSource_;
  int64_t booked_ = 0;
  int32_t bookedLevel_ = 0;
};

}  // namespace rs
