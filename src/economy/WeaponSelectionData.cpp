/*
 * Reads, repairs and stores the record of equipped and unlocked weapon skins. Load passes the
 * stored text to Parse, which tells a missing record from unreadable text and brings both arrays
 * to the caller's weapon count through Repair. Repairs stay in memory until a caller runs Save.
 */
#include "economy/WeaponSelectionData.h"

#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

namespace rs {
namespace {

// Sets `flags` to `count` entries of 0 or 1; says what it had to change.
struct Repairs {
  bool padded = false, cut = false, values = false;
};
// With a count of 3, {1, 2} becomes {1, 0, 0} and marks padded and values. The marks are only ever
// set, so one Repairs can gather the findings of both arrays.
void Repair(std::vector<int32_t>& flags, size_t count, Repairs& r) {
  if (flags.size() < count) r.padded = true;
  if (flags.size() > count) r.cut = true;
  // Follows the size tests, which need the old length, and precedes the value test, so a bad entry
  // beyond the count is reported as cut only.
  flags.resize(count, 0);
  for (int32_t& f : flags)
    if (f != 0 && f != 1) {
      f = 0;
      r.values = true;
    }
}

}  // namespace

WeaponSelectionData WeaponSelectionData::Parse(std::string_view stored, size_t count, std::string_view who,
                                               Found* found) {
  const std::string prefix = std::string(who) + ": the stored \"" + std::string(kKey) + "\" ";
  auto report = [&](Found f) {
    if (found) *found = f;
  };
  // Tested before parsing, so a player without a record gets zeros without an error line.
  if (stored == kMissing || stored == "null") {
    report(Found::Missing);
    return Zeros(count);
  }
  WeaponSelectionData record;
  std::string error;
  if (!JsonRecord::FromText(stored, record, &error)) {
    Log::Error(prefix + "cannot be read (" + error + "); every weapon is plain and the record starts again with zeros");
    report(Found::Replaced);
    return Zeros(count);
  }
  Repairs r;
  Repair(record.weaponFlags, count, r);
  Repair(record.isSkinUnlockedFlags, count, r);
  const std::string n = std::to_string(count);
  if (r.padded) Log::Info(prefix + "is padded with zeros to the " + n + " weapon types");
  if (r.cut) Log::Error(prefix + "has entries beyond the " + n + " weapon types; they are dropped");
  if (r.values) Log::Error(prefix + "holds values other than 0 and 1; they read as 0");
  report(Found::Read);
  return record;
}

// An absent key yields kMissing as the default, which leads Parse to its missing branch.
WeaponSelectionData WeaponSelectionData::Load(size_t count, std::string_view who, Found* found) {
  return Parse(Prefs::GetString(kKey, kMissing), count, who, found);
}

void WeaponSelectionData::Save() const { Prefs::SetRecord(kKey, *this); }

}  // namespace rs
