#pragma once
// The stored choice of weapon variants: per weapon type, in gun order, whether
// the skin is equipped (weaponFlags) and whether it is unlocked
// (isSkinUnlockedFlags). Kept as compact JSON under "WeaponSelectionData":
//   {"weaponFlags":[0,1,0],"isSkinUnlockedFlags":[0,1,0]}
// The gun manager and the shop both read it through Load, so that they always
// see the same record, repaired the same way.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/JsonRecord.h"

namespace rs {

struct WeaponSelectionData {
  /// The store key of the record.
  static constexpr std::string_view kKey = "WeaponSelectionData";
  /// What the key reads as before the first level has written it.
  static constexpr std::string_view kMissing = "Null";

  std::vector<int32_t> weaponFlags;
  std::vector<int32_t> isSkinUnlockedFlags;

  /// A record of zeros for `count` weapon types.
  static WeaponSelectionData Zeros(size_t count) {
    return WeaponSelectionData{std::vector<int32_t>(count, 0), std::vector<int32_t>(count, 0)};
  }

  /// What Load found under the key.
  enum class Found {
    Missing,   ///< no record yet (the key is absent, or holds "Null"/"null")
    Read,      ///< a record, maybe repaired
    Replaced,  ///< text that is not the record: replaced by zeros
  };
  /// The record as stored text gives it for `count` weapon types, always `count`
  /// long: a missing record is zeros; text that is not JSON or not the record's
  /// shape is zeros (one error line); shorter arrays are padded with zeros (an
  /// information line: a save from before more weapons existed), longer ones cut,
  /// and values other than 0 and 1 read as 0 (one error line). `who` starts the
  /// log lines ("GunManager"). Nothing is written back.
  static WeaponSelectionData Parse(std::string_view stored, size_t count, std::string_view who, Found* found = nullptr);
  /// Parse of the stored key.
  static WeaponSelectionData Load(size_t count, std::string_view who, Found* found = nullptr);
  /// Stores the record under the key, as compact JSON.
  void Save() const;
};

RUNSHOT_JSON_RECORD(WeaponSelectionData, weaponFlags, isSkinUnlockedFlags)

}  // namespace rs
