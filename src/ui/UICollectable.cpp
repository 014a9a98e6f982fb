#include "ui/UICollectable.h"

#include "economy/CurrencyManager.h"
#include "platform/assets/ComponentRegistry.h"

namespace rs {

void UICollectable::Launch(Vector3, int collectedAmount) {
  if (CurrencyManager* currency = CurrencyManager::Instance()) currency->AddTemporaryCurrency(collectedAmount);
}

RS_REGISTER_COMPONENT(UICollectable);

}  // namespace rs
