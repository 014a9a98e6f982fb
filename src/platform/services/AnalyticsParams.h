#pragma once
// Parameters of an analytics or backend record: string keys with a string,
// 32-bit integer or 64-bit float value, kept in the order they were first set.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace rs {

/// One parameter value.
using AnalyticsValue = std::variant<std::string, int32_t, double>;

class AnalyticsParams {
 public:
  using Entry = std::pair<std::string, AnalyticsValue>;

  /// Sets a key (setting it again replaces the value and keeps its place); chains.
  AnalyticsParams& Set(std::string key, std::string value);
  AnalyticsParams& Set(std::string key, const char* value);
  AnalyticsParams& Set(std::string key, int32_t value);
  AnalyticsParams& Set(std::string key, double value);

  /// The value of a key, or null.
  const AnalyticsValue* Find(std::string_view key) const;
  /// All entries in order.
  const std::vector<Entry>& Entries() const { return entries; }
  /// True when no key is set.
  bool Empty() const { return entries.empty(); }
  /// Number of keys.
  std::size_t Size() const { return entries.size(); }

  bool operator==(const AnalyticsParams&) const = default;

 private:
  AnalyticsParams& Put(std::string key, AnalyticsValue value);
  std::vector<Entry> entries;
};

}  // namespace rs
