/*
 * Keeps the values in a map sorted by key and notes changes in one flag, which Slot and the two
 * deletes raise and Commit clears; a delete that removes nothing leaves it alone.
 */
#include "platform/store/MemoryStore.h"

namespace rs {

bool MemoryStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return false;
  values_.erase(it);
  pending_ = true;
  return true;
}

void MemoryStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  pending_ = true;
}

std::vector<std::string> MemoryStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& [key, value] : values_) keys.push_back(key);
  return keys;
}

bool MemoryStore::Commit() {
  pending_ = false;
  ++commitCount_;
  return true;
}

const StoreValue* MemoryStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

StoreValue& MemoryStore::Slot(std::string_view key) {
  // The base class asks for a slot only after finding that the value differs, so each call counts
  // as a change.
  pending_ = true;
  auto it = values_.find(key);
  if (it == values_.end()) it = values_.emplace(std::string(key), StoreValue{}).first;
  return it->second;
}

}  // namespace rs
