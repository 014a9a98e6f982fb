#pragma once
// The analytics service: the five kinds of record the game sends, and the
// remote-configuration values the service keeps. The service only hands out
// the raw text of a remote value; the game's RemoteConfigManager turns it into
// an int, float or bool with its own parsing rules and defaults.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/AnalyticsParams.h"

namespace rs {

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;

  /// A level started.
  virtual void LevelStarted(int32_t level, const AnalyticsParams& params) = 0;
  /// A level was completed.
  virtual void LevelCompleted(int32_t level, const AnalyticsParams& params) = 0;
  /// A level was failed.
  virtual void LevelFailed(int32_t level, const AnalyticsParams& params) = 0;
  /// A named game event.
  virtual void CustomEvent(std::string_view name, int32_t level, const AnalyticsParams& params) = 0;
  /// A change of a currency: amount gained (>0) or spent (<0), balance after it.
  virtual void Transaction(std::string_view currencyType, int32_t level, int64_t amount, int64_t balance,
                           std::string_view source) = 0;

  /// The raw text of a remote value, or nothing when the key is absent.
  virtual std::optional<std::string> GetRemoteString(std::string_view key) const = 0;

  /// Advances the service (called once a frame).
  virtual void Tick(double unscaledSeconds) = 0;
};

}  // namespace rs
