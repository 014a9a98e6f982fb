#include "platform/backends/sqlite/SqliteStore.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/StoreFactory.h"

namespace rs {
namespace {

// The value column has no declared type, so each row keeps the storage class it
// was written with: INTEGER for ints, REAL for floats (NULL for NaN, which SQLite
// cannot hold as REAL), TEXT for strings.
constexpr const char* kCreateSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL,"
    " value"
    ") WITHOUT ROWID";

// How long a statement waits for another connection's lock (the inspector
// writing while the game runs). Short, because the game waits inside a frame;
// a busy commit stays pending and is tried again next frame.
constexpr int kBusyTimeoutMs = 200;

bool IsCorruption(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string Describe(sqlite3* db, int rc) {
  std::string text = sqlite3_errstr(rc);
  if (db) {
    const char* msg = sqlite3_errmsg(db);
    if (msg && text != msg) text = text + ": " + msg;
  }
  return text;
}

// Runs a statement that returns at most one text/int cell; the cell goes to out.
int QueryOne(sqlite3* db, const char* sql, std::string* out) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    if (out) {
      const unsigned char* text = sqlite3_column_text(stmt, 0);
      *out = text ? reinterpret_cast<const char*>(text) : "";
    }
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return rc;
}

// A name for the damaged file next to it that does not exist yet.
std::string AsideName(const std::string& path) {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::string base = path + ".corrupt-" + stamp;
  std::string name = base;
  std::error_code ec;
  for (int n = 1; std::filesystem::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
  return name;
}

// Moves the file (and its WAL, which belongs to it) aside; the shared-memory
// index is only a cache and is removed. Returns the new name, empty on failure.
std::string MoveAside(const std::string& path, std::string& why) {
  namespace fs = std::filesystem;
  const std::string aside = AsideName(path);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    why = "cannot move it aside: " + ec.message();
    return {};
  }
  if (fs::exists(path + "-wal", ec)) fs::rename(path + "-wal", aside + "-wal", ec);
  fs::remove(path + "-shm", ec);
  return aside;
}

}  // namespace

SqliteStore::SqliteStore(sqlite3* db) : db_(db) { dirty_.reserve(64); }

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, OpenStatus& status, std::string& why) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc != SQLITE_OK) {
    status = OpenStatus::Failed;
    why = Describe(db, rc);
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  std::unique_ptr<SqliteStore> store(new SqliteStore(db));

  auto fail = [&](int code, const std::string& what) -> std::unique_ptr<SqliteStore> {
    status = IsCorruption(code) ? OpenStatus::Corrupt : OpenStatus::Failed;
    why = what + ": " + Describe(db, code);
    return nullptr;
  };

  // The save is a few dozen rows, so a full page check at start-up is cheap and
  // finds damage a plain read could miss. It is the first read of the file: a
  // file that is not a database fails here.
  std::string check;
  rc = QueryOne(db, "PRAGMA quick_check", &check);
  if (rc != SQLITE_OK) return fail(rc, "integrity check failed");
  if (check != "ok") {
    status = OpenStatus::Corrupt;
    why = "integrity check: " + check;
    return nullptr;
  }

  // Checked before anything is written, so a newer game's save stays as it was.
  std::string versionText;
  rc = QueryOne(db, "PRAGMA user_version", &versionText);
  if (rc != SQLITE_OK) return fail(rc, "cannot read the save version");
  const int version = std::atoi(versionText.c_str());
  if (version > kSchemaVersion) {
    status = OpenStatus::TooNew;
    why = "written by a newer version of the game (save version " + versionText + ", this game reads " +
          std::to_string(kSchemaVersion) + ")";
    return nullptr;
  }

  std::string mode;
  rc = QueryOne(db, "PRAGMA journal_mode=WAL", &mode);
  if (rc != SQLITE_OK) return fail(rc, "cannot set the journal mode");
  if (mode != "wal") Log::Info("save: the file system refuses WAL; journal mode is " + mode);
  // In WAL mode NORMAL syncs at checkpoints only: a commit survives the game being
  // killed (it is in the WAL), and a power cut can lose at most the last few frames
  // but never tears a transaction. FULL would sync every frame's commit, which on
  // phone flash costs milliseconds inside the frame.
  rc = QueryOne(db, "PRAGMA synchronous=NORMAL", nullptr);
  if (rc != SQLITE_OK) return fail(rc, "cannot set the sync mode");

  if (version < kSchemaVersion) {
    // New file (version 0). Later versions migrate here, inside the same transaction.
    char* msg = nullptr;
    const std::string sql = std::string("BEGIN IMMEDIATE; ") + kCreateSchema + "; PRAGMA user_version=" +
                            std::to_string(kSchemaVersion) + "; COMMIT;";
    rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
    sqlite3_free(msg);
    if (rc != SQLITE_OK) {
      if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return fail(rc, "cannot create the save table");
    }
  }

  bool corrupt = false;
  if (!store->Load(why, corrupt) || !store->Prepare(why)) {
    status = corrupt ? OpenStatus::Corrupt : OpenStatus::Failed;
    return nullptr;
  }
  status = OpenStatus::Ok;
  return store;
}

bool SqliteStore::Load(std::string& why, bool& corrupt) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr);
  if (rc != SQLITE_OK) {
    // A save.db without our table (or with another shape) is not our file: set it aside too.
    corrupt = IsCorruption(rc) || (rc & 0xff) == SQLITE_ERROR;
    why = "cannot read the save table: " + Describe(db_, rc);
    return false;
  }
  int skipped = 0;
  std::string firstSkipped;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    const unsigned char* typeText = sqlite3_column_text(stmt, 1);
    const std::string_view type = typeText ? reinterpret_cast<const char*>(typeText) : "";
    const int cell = sqlite3_column_type(stmt, 2);
    StoreValue value;
    bool ok = true;
    if (type == "int" && cell == SQLITE_INTEGER) {
      const sqlite3_int64 i = sqlite3_column_int64(stmt, 2);
      ok = i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max();
      value = static_cast<int32_t>(i);
    } else if (type == "float" && (cell == SQLITE_FLOAT || cell == SQLITE_INTEGER)) {
      value = static_cast<float>(sqlite3_column_double(stmt, 2));
    } else if (type == "float" && cell == SQLITE_NULL) {
      value = std::numeric_limits<float>::quiet_NaN();
    } else if (type == "string" && cell == SQLITE_TEXT) {
      const char* s = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
      value = std::string(s ? s : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
    } else {
      ok = false;
    }
    if (!ok) {
      if (skipped++ == 0) firstSkipped = key;
      continue;
    }
    entries_.emplace(std::move(key), Entry{std::move(value)});
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) {
    corrupt = IsCorruption(rc);
    why = "cannot read the save table: " + Describe(db_, rc);
    return false;
  }
  if (skipped > 0) {
    // Rows edited by hand into a shape the game cannot read; they stay in the file.
    Log::Error("save: ignored " + std::to_string(skipped) + " row(s) with an unreadable value, first \"" +
               firstSkipped + "\"");
  }
  return true;
}

bool SqliteStore::Prepare(std::string& why) {
  struct {
    sqlite3_stmt** stmt;
    const char* sql;
  } const statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&upsert_,
       "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM prefs"},
  };
  for (const auto& s : statements) {
    const int rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
    if (rc != SQLITE_OK) {
      why = std::string("cannot prepare \"") + s.sql + "\": " + Describe(db_, rc);
      return false;
    }
  }
  return true;
}

SqliteStore::~SqliteStore() {
  if (begin_) Commit();
  for (sqlite3_stmt* stmt : {begin_, commit_, rollback_, upsert_, delete_, deleteAll_}) sqlite3_finalize(stmt);
  sqlite3_close_v2(db_);
}

bool SqliteStore::DeleteKey(std::string_view key) {
  auto it = entries_.find(key);
  if (it == entries_.end() || !it->second.present) return false;
  it->second.present = false;
  MarkDirty(it);
  return true;
}

void SqliteStore::DeleteAll() {
  entries_.clear();
  dirty_.clear();
  wipe_ = true;
}

std::vector<std::string> SqliteStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const auto& [key, entry] : entries_) {
    if (entry.present) keys.push_back(key);
  }
  return keys;
}

const StoreValue* SqliteStore::Find(std::string_view key) const {
  auto it = entries_.find(key);
  return it == entries_.end() || !it->second.present ? nullptr : &it->second.value;
}

StoreValue& SqliteStore::Slot(std::string_view key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
  it->second.present = true;
  MarkDirty(it);
  return it->second.value;
}

void SqliteStore::MarkDirty(EntryMap::iterator it) {
  if (it->second.dirty) return;
  it->second.dirty = true;
  dirty_.push_back(it);
}

bool SqliteStore::Step(sqlite3_stmt* stmt) {
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

bool SqliteStore::Commit() {
  if (!HasPendingWrites()) return true;
  if (!Step(begin_)) {
    ReportCommitFailure();
    return false;
  }
  bool ok = !wipe_ || Step(deleteAll_);
  for (size_t i = 0; ok && i < dirty_.size(); ++i) {
    const std::string& key = dirty_[i]->first;
    const Entry& entry = dirty_[i]->second;
    // Bound parameters point into the entries; they stay put until the step.
    if (!entry.present) {
      sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      ok = Step(delete_);
      continue;
    }
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 2, ValueTypeName(TypeOf(entry.value)), -1, SQLITE_STATIC);
    if (const int32_t* v = std::get_if<int32_t>(&entry.value)) {
      sqlite3_bind_int(upsert_, 3, *v);
    } else if (const float* f = std::get_if<float>(&entry.value)) {
      if (std::isnan(*f)) sqlite3_bind_null(upsert_, 3);
      else sqlite3_bind_double(upsert_, 3, *f);
    } else {
      const std::string& s = std::get<std::string>(entry.value);
      sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    ok = Step(upsert_);
  }
  if (ok) ok = Step(commit_);
  if (!ok) {
    // Keep memory as it is and everything pending: the next commit writes it all again.
    ReportCommitFailure();
    if (!sqlite3_get_autocommit(db_)) Step(rollback_);
    return false;
  }
  for (EntryMap::iterator it : dirty_) {
    if (it->second.present) it->second.dirty = false;
    else entries_.erase(it);
  }
  dirty_.clear();
  wipe_ = false;
  if (failing_) {
    Log::Info("save: writing works again; all pending changes are saved");
    failing_ = false;
  }
  return true;
}

void SqliteStore::ReportCommitFailure() {
  // One line per run of failures, not one per frame.
  if (failing_) return;
  failing_ = true;
  Log::Error(std::string("save: cannot write changes (") + sqlite3_errmsg(db_) + "); they are kept and retried");
}

std::unique_ptr<KeyValueStore> OpenSqliteStore(const std::string& path, std::string* error) {
  using Status = SqliteStore::OpenStatus;
  if (error) error->clear();
  Status status = Status::Failed;
  std::string why;
  if (auto store = SqliteStore::Open(path, status, why)) return store;

  std::string message;
  if (status == Status::Corrupt) {
    std::string moveWhy;
    const std::string aside = MoveAside(path, moveWhy);
    if (!aside.empty()) {
      std::string reopenWhy;
      if (auto store = SqliteStore::Open(path, status, reopenWhy)) {
        message = "save file " + path + " is damaged (" + why + "); kept it as " + aside + " and started a new save";
        Log::Error(message);
        if (error) *error = message;
        return store;
      }
      why += "; a new save cannot be created either: " + reopenWhy;
    } else {
      why += "; " + moveWhy;
    }
    message = "save file " + path + " is damaged (" + why + "); progress will not be saved this session";
  } else {
    message = "cannot open save file " + path + " (" + why + "); left it untouched, progress will not be saved this session";
  }
  Log::Error(message);
  if (error) *error = message;
  return std::make_unique<MemoryStore>();
}

}  // namespace rs
