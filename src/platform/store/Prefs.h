#pragma once
// The static access to the current store that game code uses:
//   Prefs::GetInt("CurrencyCount", 0), Prefs::SetRecord("WeaponSelectionData", data).
// The program sets the store at start-up; until then (and in tests that set
// none) an internal in-memory store answers, so nothing crashes.
#include <string>
#include <string_view>

#include "platform/core/JsonRecord.h"
#include "platform/store/Store.h"

namespace rs {

class Prefs {
 public:
  /// Makes store the current one (not owned; it must outlive its use). nullptr: the internal memory store.
  static void SetStore(KeyValueStore* store);
  /// The current store.
  static KeyValueStore& Store();
  /// The store SetStore made current; nullptr while the internal memory store answers.
  static KeyValueStore* StoreSet();

  /// The integer under key, or def.
  static int32_t GetInt(std::string_view key, int32_t def = 0) { return Store().GetInt(key, def); }
  /// Stores an integer.
  static void SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
  /// The float under key, or def.
  static float GetFloat(std::string_view key, float def = 0.0f) { return Store().GetFloat(key, def); }
  /// Stores a float.
  static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
  /// The string under key, or def.
  static std::string GetString(std::string_view key, std::string_view def = {}) { return Store().GetString(key, def); }
  /// Stores a string.
  static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
  /// True when key holds a value.
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  /// Removes one key.
  static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
  /// Removes every key.
  static void DeleteAll() { Store().DeleteAll(); }
  /// Writes pending changes; the frame loop calls it after a frame with changes and on quit.
  static bool Commit() { return Store().Commit(); }
  /// True when a change waits for Commit.
  static bool HasPendingWrites() { return Store().HasPendingWrites(); }

  /// The record stored as JSON under key; def when absent, or (with one error
  /// line in the log) when the stored text is not such a record.
  template <class T>
  static T GetRecord(std::string_view key, T def) {
    const std::optional<StoreValue> entry = Store().GetEntry(key);
    if (!entry) return def;
    const std::string* text = std::get_if<std::string>(&*entry);
    std::string error = "not a string";
    T record{};
    if (text && JsonRecord::FromText(*text, record, &error)) return record;
    LogBadRecord(key, error);
    return def;
  }

  /// Stores record as compact JSON text under key.
  template <class T>
  static void SetRecord(std::string_view key, const T& record) {
    Store().SetString(key, JsonRecord::ToText(record));
  }

 private:
  static void LogBadRecord(std::string_view key, const std::string& error);
};

}  // namespace rs
