#pragma once
// The analytics service played locally. Each record is appended as one
// compact JSON line to <data>/analytics.jsonl and kept in memory for tests.
// Remote values come from <data>/remote_config.json (a JSON object of
// strings; a member of another kind is skipped) and from --remote key=value
// overrides, which win over the file.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/local/JsonLinesFile.h"
#include "platform/services/Analytics.h"

namespace rs {

/// One record as the local service received it.
struct AnalyticsRecord {
  std::string kind;          ///< "level_started", "level_completed", "level_failed", "custom", "transaction"
  std::string name;          ///< custom: the event name
  int32_t level = 0;         ///< the level passed
  AnalyticsParams params;    ///< level records and custom events
  std::string currencyType;  ///< transaction: "money"
  int64_t amount = 0;        ///< transaction: gained (>0) or spent (<0)
  int64_t balance = 0;       ///< transaction: balance after the change
  std::string source;        ///< transaction: what caused it
  std::string line;          ///< the JSON line written for it
};

class LocalAnalytics final : public AnalyticsService {
 public:
  /// The remote values file in the data directory.
  static constexpr const char* kRemoteConfigFile = "remote_config.json";

  /// Writes to <dataDir>/analytics.jsonl and reads <dataDir>/remote_config.json if present.
  explicit LocalAnalytics(const std::string& dataDir);

  void LevelStarted(int32_t level, const AnalyticsParams& params) override;
  void LevelCompleted(int32_t level, const AnalyticsParams& params) override;
  void LevelFailed(int32_t level, const AnalyticsParams& params) override;
  void CustomEvent(std::string_view name, int32_t level, const AnalyticsParams& params) override;
  void Transaction(std::string_view currencyType, int32_t level, int64_t amount, int64_t balance,
                   std::string_view source) override;
  std::optional<std::string> GetRemoteString(std::string_view key) const override;
  void Tick(double) override {}

  /// Replaces the file values with those of a JSON object of strings. A missing
  /// file leaves no file values; a bad file logs one error and leaves none; a member
  /// that is not a string logs one error and is left out (its key reads as absent),
  /// the other members apply. Returns false for a bad file or a bad member.
  bool LoadRemoteConfig(const std::string& path);
  /// Applies "key=value" overrides (the --remote flags). A malformed entry is
  /// logged and skipped; returns false if any was malformed.
  bool ApplyRemoteOverrides(const std::vector<std::string>& pairs);
  /// Sets one override (tests).
  void SetRemoteValue(const std::string& key, const std::string& value) { overrides[key] = value; }
  /// Drops every file value and override.
  void ClearRemoteValues();

  /// Number of records received since start.
  std::size_t RecordCount() const { return recordCount; }
  /// The last `n` records kept (oldest first); at most kKeptRecords are kept.
  std::vector<AnalyticsRecord> LastRecords(std::size_t n) const;
  /// The kept records of the custom event `name` (oldest first).
  std::vector<AnalyticsRecord> RecordsNamed(std::string_view name) const;
  /// The newest record, or null.
  const AnalyticsRecord* LastRecord() const { return kept.empty() ? nullptr : &kept.back(); }
  /// Forgets the kept records (the file is untouched).
  void ClearRecords();
  /// Path of the records file.
  const std::string& RecordsPath() const { return file.Path(); }

  /// How many records stay in memory.
  static constexpr std::size_t kKeptRecords = 4096;

 private:
  void LevelRecord(const char* kind, int32_t level, const AnalyticsParams& params);
  void Keep(AnalyticsRecord record);

  JsonLinesFile file;
  std::deque<AnalyticsRecord> kept;
  std::size_t recordCount = 0;
  std::map<std::string, std::string, std::less<>> fileValues;
  std::map<std::string, std::string, std::less<>> overrides;
};

}  // namespace rs
