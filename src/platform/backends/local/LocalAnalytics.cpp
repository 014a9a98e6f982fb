/*
 * Turns each analytics call into a JSON object and a matching AnalyticsRecord, appends the first
 * to the records file and puts the second in a bounded in-memory queue through Keep. Remote values
 * live apart from the records in two maps, one filled from the config file and one from overrides,
 * and lookups try the overrides first. Reloading the file replaces only its own map, so overrides
 * survive it.
 */
#include "platform/backends/local/LocalAnalytics.h"

#include <filesystem>

#include "platform/core/Log.h"
#include "platform/core/TextFile.h"

namespace rs {

using nlohmann::ordered_json;

LocalAnalytics::LocalAnalytics(const std::string& dataDir) : file(dataDir + "/analytics.jsonl") {
  // The result is ignored: a bad file has been logged by then, and the keys it would have given
  // read as absent.
  LoadRemoteConfig(dataDir + "/" + kRemoteConfigFile);
}

void LocalAnalytics::LevelStarted(int32_t level, const AnalyticsParams& params) {
  LevelRecord("level_started", level, params);
}

void LocalAnalytics::LevelCompleted(int32_t level, const AnalyticsParams& params) {
  LevelRecord("level_completed", level, params);
}

void LocalAnalytics::LevelFailed(int32_t level, const AnalyticsParams& params) {
  LevelRecord("level_failed", level, params);
}

void LocalAnalytics::LevelRecord(const char* kind, int32_t level, const AnalyticsParams& params) {
  ordered_json j;
  j["kind"] = kind;
  j["level"] = level;
  j["params"] = JsonLinesFile::ParamsToJson(params);
  AnalyticsRecord r;
  r.kind = kind;
  r.level = level;
  r.params = params;
  // Append returns the line even when the write fails, so the kept record holds it either way.
  r.line = file.Append(j);
  Keep(std::move(r));
}

void LocalAnalytics::CustomEvent(std::string_view name, int32_t level, const AnalyticsParams& params) {
  ordered_json j;
  j["kind"] = "custom";
  j["name"] = name;
  j["level"] = level;
  j["params"] = JsonLinesFile::ParamsToJson(params);
  AnalyticsRecord r;
  r.kind = "custom";
  r.name = name;
  r.level = level;
  r.params = params;
  r.line = file.Append(j);
  Keep(std::move(r));
}

void LocalAnalytics::Transaction(std::string_view currencyType, int32_t level, int64_t amount, int64_t balance,
                                 std::string_view source) {
  ordered_json j;
  j["kind"] = "transaction";
  j["type"] = currencyType;
  j["level"] = level;
  j["amount"] = amount;
  j["balance"] = balance;
  j["source"] = source;
  AnalyticsRecord r;
  r.kind = "transaction";
  r.level = level;
  r.currencyType = currencyType;
  r.amount = amount;
  r.balance = balance;
  r.source = source;
  r.line = file.Append(j);
  Keep(std::move(r));
}

void LocalAnalytics::Keep(AnalyticsRecord record) {
  // Counts every record received, including those later pushed out or forgotten by ClearRecords.
  ++recordCount;
  // At 4096 kept records the oldest leaves before the new one enters, so the queue never grows
  // past the limit.
  if (kept.size() == kKeptRecords) kept.pop_front();
  kept.push_back(std::move(record));
}

std::vector<AnalyticsRecord> LocalAnalytics::LastRecords(std::size_t n) const {
  // Clamped so that the iterator below cannot run before the start; with 10 kept and n = 3 the
  // copy covers indexes 7 to 9.
  if (n > kept.size()) n = kept.size();
  return {kept.end() - static_cast<std::ptrdiff_t>(n), kept.end()};
}

std::vector<AnalyticsRecord> LocalAnalytics::RecordsNamed(std::string_view name) const {
  std::vector<AnalyticsRecord> out;
  for (const AnalyticsRecord& r : kept)
    if (r.name == name) out.push_back(r);
  return out;
}

void LocalAnalytics::ClearRecords() { kept.clear(); }

std::optional<std::string> LocalAnalytics::GetRemoteString(std::string_view key) const {
  // The maps use std::less<>, so a string_view is looked up without building a std::string.
  if (auto it = overrides.find(key); it != overrides.end()) return it->second;
  if (auto it = fileValues.find(key); it != fileValues.end()) return it->second;
  return std::nullopt;
}

bool LocalAnalytics::LoadRemoteConfig(const std::string& path) {
  // Cleared before anything can fail, so every early return leaves no values from a previous file.
  fileValues.clear();
  std::error_code ec;
  // The error_code overload does not throw; a path that cannot be queried is treated like a
  // missing one and counts as success.
  if (!std::filesystem::exists(path, ec)) {
    Log::Info("remote config: no " + path + ", compiled defaults apply");
    return true;
  }
  std::string text;
  if (!ReadTextFile(path, text)) {
    Log::Error("remote config: cannot read " + path);
    return false;
  }
  ordered_json j;
  std::string problem;
  try {
    j = ordered_json::parse(text);
  } catch (const ordered_json::parse_error& e) {
    problem = e.what();
  }
  // After a parse error `j` is still null, so the type check is skipped to keep the parser's
  // message.
  if (problem.empty() && !j.is_object()) {
    problem = std::string("expected a JSON object of strings, found ") + j.type_name();
  }
  if (!problem.empty()) {
    Log::Error("remote config: " + path + ": " + problem + "; no remote values used");
    return false;
  }
  // A value of the wrong kind costs only its own key, which reads as its default.
  bool allGood = true;
  for (const auto& [key, value] : j.items()) {
    if (value.is_string()) {
      fileValues[key] = value.get<std::string>();
      continue;
    }
    Log::Error("remote config: " + path + ": member \"" + key + "\" must be a string, found " + value.type_name() +
               "; its default is used");
    allGood = false;
  }
  Log::Info("remote config: " + std::to_string(fileValues.size()) + " values from " + path);
  return allGood;
}

bool LocalAnalytics::ApplyRemoteOverrides(const std::vector<std::string>& pairs) {
  bool allGood = true;
  for (const std::string& pair : pairs) {
    const std::size_t eq = pair.find('=');
    // Splits at the first '=', so "a=b=c" sets a to "b=c". "a=" sets an empty string, which
    // lookups return as a present value, while "=b" is rejected for having no key.
    if (eq == std::string::npos || eq == 0) {
      Log::Error("--remote expects key=value, got \"" + pair + "\"");
      allGood = false;
      continue;
    }
    overrides[pair.substr(0, eq)] = pair.substr(eq + 1);
  }
  return allGood;
}

void LocalAnalytics::ClearRemoteValues() {
  fileValues.clear();
  overrides.clear();
}

}  // namespace rs
