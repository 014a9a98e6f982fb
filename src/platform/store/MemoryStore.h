#pragma once
// A store that lives only in memory: for tests, and the fallback when no save
// file can be used. Commit only clears the pending flag, so tests can see
// whether the frame loop commits.
#include <map>

#include "platform/store/Store.h"

namespace rs {

class MemoryStore : public KeyValueStore {
 public:
  bool DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<std::string> Keys() const override;
  /// Always succeeds; clears HasPendingWrites.
  bool Commit() override;
  bool HasPendingWrites() const override { return pending_; }
  /// How many times Commit ran (tests of the frame loop).
  int CommitCount() const { return commitCount_; }

 protected:
  const StoreValue* Find(std::string_view key) const override;
  StoreValue& Slot(std::string_view key) override;

 private:
  std::map<std::string, StoreValue, std::less<>> values_;
  bool pending_ = false;
  int commitCount_ = 0;
};

}  // namespace rs
