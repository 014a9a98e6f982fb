#pragma once
// A table of named things read from the asset directory at first use, and read
// again when the asset directory changes: the sound catalogue, the material table.
// Each problem of a load is one error line (logged, and kept for errors()); the
// rest of the table still loads. Every operation may be called from any thread:
// the scene loader checks the fields that name entries on its worker thread.
#include <algorithm>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace rs {

/// Reads the JSON file a table is made from. False when there is none (a table
/// without its file is empty) or it cannot be read or parsed (one line in `errors`).
bool ReadTableFile(const std::string& path, Json& doc, std::vector<std::string>& errors);

template <class T>
class AssetTable {
 public:
  using Entries = std::vector<std::pair<std::string, T>>;
  /// Reads the entries of the current asset directory in order (a later entry of a
  /// name replaces an earlier one), one line in `errors` for each problem.
  using Reader = std::function<void(Entries& entries, std::vector<std::string>& errors)>;

  explicit AssetTable(Reader read) : read_(std::move(read)) {}

  /// The entry named `name` (exact letters), or nothing.
  std::optional<T> Find(std::string_view name) {
    std::lock_guard<std::mutex> lock(mutex_);
    LoadIfNeeded();
    auto it = entries_.find(name);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
  }
  /// Adds an entry, replacing one of the same name (made at run time, tests); kept
  /// until the table loads again.
  void Add(std::string name, T value) {
    std::lock_guard<std::mutex> lock(mutex_);
    LoadIfNeeded();
    entries_[std::move(name)] = std::move(value);
  }
  /// Names of every entry, sorted.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      LoadIfNeeded();
      for (const auto& [name, value] : entries_) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  /// The problems of the last load, one line each.
  std::vector<std::string> errors() {
    std::lock_guard<std::mutex> lock(mutex_);
    LoadIfNeeded();
    return errors_;
  }
  /// Forgets every entry, added ones included; the next use loads again.
  void Reload() {
    std::lock_guard<std::mutex> lock(mutex_);
    loaded_ = false;
    entries_.clear();
    errors_.clear();
  }

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  // With the mutex held.
  void LoadIfNeeded() {
    if (loaded_ && loadedFrom_ == Paths::AssetDir()) return;
    loaded_ = true;
    loadedFrom_ = Paths::AssetDir();
    entries_.clear();
    errors_.clear();
    Entries read;
    read_(read, errors_);
    for (auto& [name, value] : read) entries_[std::move(name)] = std::move(value);
    for (const std::string& e : errors_) Log::Error(e);
  }

  Reader read_;
  std::mutex mutex_;
  bool loaded_ = false;
  std::string loadedFrom_;  // the asset directory it was read from
  std::unordered_map<std::string, T, NameHash, std::equal_to<>> entries_;
  std::vector<std::string> errors_;
};

}  // namespace rs
