/*
 * Keeps the sound and vibration switches in the preferences store as 1 or 0, each under its own
 * key.
 */
#include "presentation/DataManager.h"

#include "platform/store/Prefs.h"

namespace rs {
namespace {
// Saved settings are found by these exact strings; renaming one would make players' stored choice
// read as the default.
constexpr const char* kAudio = "Audio";
constexpr const char* kVibration = "Vibration";
}  // namespace

bool DataManager::GetAudio() { return Prefs::GetInt(kAudio, 1) == 1; }

void DataManager::SetAudio(bool key) { Prefs::SetInt(kAudio, key ? 1 : 0); }

bool DataManager::GetVibration() { return Prefs::GetInt(kVibration, 1) == 1; }

void DataManager::SetVibration(bool key) { Prefs::SetInt(kVibration, key ? 1 : 0); }

}  // namespace rs
