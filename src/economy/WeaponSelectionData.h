#pragma once
// The stored choice of weapon variants: per weapon type, in gun order, whether
// the skin is equipped (weaponFlags) and whether it is unlocked
// (isSkinUnlockedFlags). Kept as compact JSON under "WeaponSelectionData":
//   {"weaponFlags":[0,1,0],"isSkinUnlockedFlags":[0,1,0]}
#include <cstdint>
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
  /// Pads both arrays with zeros up to `count` entries (longer arrays are kept).
  void ExtendTo(size_t count) {
    if (weaponFlags.size() < count) weaponFlags.resize(count, 0);
    if (isSkinUnlockedFlags.size() < count) isSkinUnlockedFlags.resize(count, 0);
  }
};

RUNSHOT_JSON_RECORD(WeaponSelectionData, weaponFlags, isSkinUnlockedFlags)

}  // namespace rs
