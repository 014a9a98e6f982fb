#pragma once
// The attribution service played locally: each tracked event is appended to
// <data>/attribution.jsonl as {"token":"...","callback_params":{...}}.
#include <string>
#include <vector>

#include "platform/backends/local/JsonLinesFile.h"
#include "platform/services/Attribution.h"

namespace rs {

class LocalAttribution final : public AttributionService {
 public:
  /// Writes to <dataDir>/attribution.jsonl.
  explicit LocalAttribution(const std::string& dataDir);

  void TrackEvent(const AttributionEvent& event) override;
  void Tick(double) override {}

  /// Events tracked so far, oldest first.
  const std::vector<AttributionEvent>& TrackedEvents() const { return tracked; }
  /// Path of the events file.
  const std::string& EventsPath() const { return file.Path(); }

 private:
  JsonLinesFile file;
  std::vector<AttributionEvent> tracked;
};

}  // namespace rs
