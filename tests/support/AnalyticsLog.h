#pragma once
// The analytics log a headless run left in its data directory, and the money its
// transaction records booked: what the balance must add up to.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace rs::test {

/// Every record of `<dataDir>/analytics.jsonl`, in order; lines that are not JSON are skipped.
inline std::vector<nlohmann::json> AnalyticsRecords(const std::string& dataDir) {
  std::vector<nlohmann::json> records;
  std::ifstream in(dataDir + "/analytics.jsonl");
  for (std::string line; std::getline(in, line);) {
    nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
    if (record.is_object()) records.push_back(std::move(record));
  }
  return records;
}

/// The amounts of the transaction records, summed.
inline int64_t BookedMoney(const std::vector<nlohmann::json>& records) {
  int64_t booked = 0;
  for (const nlohmann::json& r : records)
    if (r.value("kind", "") == "transaction") booked += r.value("amount", int64_t{0});
  return booked;
}

}  // namespace rs::test
