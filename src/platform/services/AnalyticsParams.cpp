/*
 * Each typed Set wraps its value in the variant and passes it to Put, which alone changes the list
 * and so keeps a key from occurring twice; Find and Put both search from the front.
 */
#include "platform/services/AnalyticsParams.h"

namespace rs {

AnalyticsParams& AnalyticsParams::Set(std::string key, std::string value) {
  return Put(std::move(key), AnalyticsValue(std::in_place_type<std::string>, std::move(value)));
}

AnalyticsParams& AnalyticsParams::Set(std::string key, const char* value) {
  // A null pointer is stored as an empty string, since building a std::string from null is
  // undefined.
  return Set(std::move(key), std::string(value ? value : ""));
}

AnalyticsParams& AnalyticsParams::Set(std::string key, int32_t value) {
  return Put(std::move(key), AnalyticsValue(std::in_place_type<int32_t>, value));
}

AnalyticsParams& AnalyticsParams::Set(std::string key, double value) {
  return Put(std::move(key), AnalyticsValue(std::in_place_type<double>, value));
}

const AnalyticsValue* AnalyticsParams::Find(std::string_view key) const {
  for (const Entry& e : entries) {
    if (e.first == key) return &e.second;
  }
  return nullptr;
}

AnalyticsParams& AnalyticsParams::Put(std::string key, AnalyticsValue value) {
  for (Entry& e : entries) {
    if (e.first == key) {
      // The new value may be of another type, say double after int32_t.
      e.second = std::move(value);
      return *this;
    }
  }
  entries.emplace_back(std::move(key), std::move(value));
  return *this;
}

}  // namespace rs
