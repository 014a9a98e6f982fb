#include "services/AdsSubscriptions.h"

#include "platform/services/Services.h"

namespace rs {

AdsService& AdsSubscriptions::Current() { return Services::Ads(); }

void AdsSubscriptions::RemoveAll() {
  if (entries.empty()) return;
  // Taken out first: removing may run while one of these handlers is being called.
  std::vector<Entry> taken = std::move(entries);
  entries.clear();
  if (service && service == Services::InstalledAds()) {
    for (Entry& e : taken) e.remove(*service);
  }
}

}  // namespace rs
