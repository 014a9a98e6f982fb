#pragma once
// The store kept in one SQLite file (WAL journal). Every row is loaded at open;
// reads and writes then work on memory, and Commit writes the changed keys and
// deletions of the frame in one transaction. Reached through StoreFactory.h.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rs {

class SqliteStore : public KeyValueStore {
 public:
  /// How an open attempt ended.
  enum class OpenStatus { Ok, Corrupt, TooNew, Failed };

  /// Opens or creates the file at path. On failure returns nullptr with status and why set.
  static std::unique_ptr<SqliteStore> Open(const std::string& path, OpenStatus& status, std::string& why);
  /// Commits what is pending, then closes the file.
  ~SqliteStore() override;

  bool DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  std::vector<std::string> Keys() const override;
  /// One transaction for all changed keys and deletions; on failure they stay pending.
  bool Commit() override;
  bool HasPendingWrites() const override { return wipe_ || !dirty_.empty(); }
  bool IsPersistent() const override { return true; }

  /// The save format version kept in PRAGMA user_version.
  static constexpr int kSchemaVersion = 1;

 protected:
  const StoreValue* Find(std::string_view key) const override;
  StoreValue& Slot(std::string_view key) override;

 private:
  struct Entry {
    StoreValue value;
    bool present = true;  // false: deleted, the row goes at the next commit
    bool dirty = false;   // listed in dirty_
  };
  using EntryMap = std::map<std::string, Entry, std::less<>>;

  explicit SqliteStore(sqlite3* db);
  bool Load(std::string& why, bool& corrupt);
  bool Prepare(std::string& why);
  void MarkDirty(EntryMap::iterator it);
  bool Step(sqlite3_stmt* stmt);
  void ReportCommitFailure();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  EntryMap entries_;
  std::vector<EntryMap::iterator> dirty_;  // map iterators stay valid until their node is erased
  bool wipe_ = false;                      // DeleteAll since the last commit
  bool failing_ = false;                   // the last commit failed (log once per streak)
};

}  // namespace rs
