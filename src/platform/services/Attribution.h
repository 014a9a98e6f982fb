#pragma once
// The attribution service: events named by a token configured in the
// attribution account, each with callback parameters.
#include <string>
#include <utility>
#include <vector>

namespace rs {

/// One attribution event, built before it is tracked.
struct AttributionEvent {
  /// Creates an event for a token.
  explicit AttributionEvent(std::string eventToken) : token(std::move(eventToken)) {}
  /// Adds a callback parameter (adding a key again replaces its value); chains.
  AttributionEvent& AddCallbackParameter(std::string key, std::string value) {
    for (auto& p : callbackParameters) {
      if (p.first == key) {
        p.second = std::move(value);
        return *this;
      }
    }
    callbackParameters.emplace_back(std::move(key), std::move(value));
    return *this;
  }

  std::string token;                                                ///< event token
  std::vector<std::pair<std::string, std::string>> callbackParameters;  ///< in order added
};

class AttributionService {
 public:
  virtual ~AttributionService() = default;

  /// Sends an event.
  virtual void TrackEvent(const AttributionEvent& event) = 0;
  /// Advances the service (called once a frame).
  virtual void Tick(double unscaledSeconds) = 0;
};

}  // namespace rs
