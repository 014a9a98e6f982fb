#pragma once
// Money: the stored balance and what was collected in this level. Only the
// fields the game flow reads are here so far; the currency code fills in the rest.
#include <cstdint>

#include "platform/scene/MonoSingleton.h"

namespace rs {

class CurrencyManager : public MonoSingleton<CurrencyManager> {
 public:
  /// The permanent balance ("CurrencyCount").
  int32_t currencyCount = 0;
  /// Money collected in this level, not yet awarded.
  int32_t temporaryCollectedCount = 0;
};

}  // namespace rs
