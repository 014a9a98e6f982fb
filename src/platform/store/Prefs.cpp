/*
 * Keeps one borrowed store pointer behind the static accessors; Store turns to a process-wide
 * in-memory store while the pointer is null, and StoreSet passes that null on to the caller.
 */
#include "platform/store/Prefs.h"

#include "platform/core/Log.h"
#include "platform/store/MemoryStore.h"

namespace rs {
namespace {
KeyValueStore*& Current() {
  static KeyValueStore* store = nullptr;
  return store;
}
MemoryStore& Fallback() {
  static MemoryStore store;
  return store;
}
}  // namespace

void Prefs::SetStore(KeyValueStore* store) { Current() = store; }

KeyValueStore* Prefs::StoreSet() { return Current(); }

KeyValueStore& Prefs::Store() {
  KeyValueStore* store = Current();
  return store ? *store : Fallback();
}

void Prefs::LogBadRecord(std::string_view key, const std::string& error) {
  Log::Error("Prefs: \"" + std::string(key) + "\" does not hold a valid record (" + error + "); using the default");
}

}  // namespace rs
