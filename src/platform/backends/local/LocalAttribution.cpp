/*
 * Writes each event that has a token to the records file, keeps a copy in memory, and logs it with
 * the token masked.
 */
#include "platform/backends/local/LocalAttribution.h"

#include "platform/core/Log.h"
#include "platform/core/Settings.h"

namespace rs {

LocalAttribution::LocalAttribution(const std::string& dataDir) : file(dataDir + "/attribution.jsonl") {}

void LocalAttribution::TrackEvent(const AttributionEvent& event) {
  if (event.token.empty()) {
    // The service rejects an event without a token.
    Log::Error("attribution: event without a token not tracked");
    return;
  }
  // Starts as an explicit object so that an event without parameters is written as {} and not
  // null.
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  std::string shown;
  for (const auto& [key, value] : event.callbackParameters) {
    params[key] = value;
    shown += " " + key + "=" + value;
  }
  nlohmann::ordered_json j;
  j["token"] = event.token;
  j["callback_params"] = params;
  file.Append(j);
  // Kept even when the append failed, since Append's own error handling does not stop the call.
  tracked.push_back(event);
  Log::Info("attribution: event " + Settings::Mask(event.token) + " tracked" + shown);
}

}  // namespace rs
