/*
 * Turns remote configuration strings into int, float and bool values. A named accessor supplies a
 * key and a default to GetInt, GetFloat or GetBool, which fetches the raw text and runs the
 * matching parser. Absent or empty text gives the default silently, while refused text goes
 * through Unreadable, which can also log. Text that parses is returned without a further range
 * check, so zero and negative numbers reach the caller. The only state kept between calls is
 * Unreadable's record of reported texts.
 */
#include "core/RemoteConfigManager.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "platform/core/Ascii.h"
#include "platform/core/FloatText.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"

namespace rs {
namespace {

// Covers space and the ASCII run from tab to carriage return, without the locale that std::isspace
// consults.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The result is a view into the caller's text, so that text must outlive it. Text of white space
// only becomes empty, which the parsers refuse.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The raw text of a key, or nothing when it is absent or empty.
std::optional<std::string> RawValue(std::string_view key) {
  std::optional<std::string> text = Services::Analytics().GetRemoteString(key);
  // Only truly empty text counts as absent. A single space passes, fails to parse and is reported.
  if (!text || text->empty()) return std::nullopt;
  return text;
}

std::string Shown(int32_t v) { return std::to_string(v); }
// Without this overload a bool would promote to int and the log would show 1 instead of true.
std::string Shown(bool v) { return v ? "true" : "false"; }
std::string Shown(float v) { return ShortestText(v); }

// A value that is there but does not read as its type: the default applies, and the
// operators' mistake is logged once for each key and text (some keys are read on
// every shot).
template <class T>
T Unreadable(std::string_view key, const std::string& text, const char* expected, T def) {
  // Being static in a template, there is one map for each T, so a key read as two types is
  // reported for each. std::less<> lets find take the string_view without building a string.
  static std::map<std::string, std::string, std::less<>> reported;
  auto it = reported.find(key);
  if (it != reported.end() && it->second == text) return def;
  if (it == reported.end()) it = reported.emplace(std::string(key), std::string()).first;
  // Only the latest text of a key is remembered: reading "abc", "abc", "xyz" logs twice, and going
  // back to "abc" logs again.
  it->second = text;
  Log::Error("remote config: \"" + std::string(key) + "\" = \"" + text + "\" is not " + expected + "; the default " +
             Shown(def) + " is used");
  return def;
}

}  // namespace

std::optional<int32_t> RemoteConfigManager::ParseInt(std::string_view text) {
  std::string_view s = Trim(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Tested after the sign is removed, so a lone "+" or "-" is refused along with empty text.
  if (s.empty()) return std::nullopt;
  int64_t magnitude = 0;
  // The lower bound has no positive int32 counterpart, so it is negated in 64 bits. "-2147483648"
  // parses, while "2147483648" does not.
  const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                 : std::numeric_limits<int32_t>::max();
  for (char c : s) {
    // No separators, decimals or exponent here: "1,000", "1.0" and "1e3" are all refused.
    if (!IsDigit(c)) return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    // Checking after each digit keeps the 64-bit sum from overflowing on long input, as it never
    // passes 21474836489.
    if (magnitude > limit) return std::nullopt;
  }
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

// One index walks sign, whole part, fraction and exponent in that order, copying accepted
// characters to `plain`. " +1,234.5 " is trimmed, loses its plus and comma, and is converted as
// "1234.5".
std::optional<float> RemoteConfigManager::ParseFloat(std::string_view text) {
  std::string_view s = Trim(text);
  // Rebuilt without the leading '+' and the thousands separators, which from_chars
  // does not take; from_chars itself never looks at the locale.
  std::string plain;
  plain.reserve(s.size());
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') plain.push_back('-');
    ++i;
  }
  // The whole part may be grouped by thousands ("1,234,567"): a first group of one to
  // three digits (not starting with 0), then groups of exactly three. Any other comma
  // ("0,5", "1,23", "1234,567") is no thousands separator, so the text does not parse.
  int digits = 0;
  int groupDigits = 0;  // digits since the start or the last comma
  bool grouped = false;
  // Looks at the first digit after the sign, so "0,123" is refused although its groups have
  // fitting lengths.
  const bool leadingZero = i < s.size() && s[i] == '0';
  for (; i < s.size(); ++i) {
    if (IsDigit(s[i])) {
      plain.push_back(s[i]);
      ++digits;
      ++groupDigits;
    } else if (s[i] == ',') {
      // Judges the group that ends at this comma. In "1,234,567" the first comma closes one digit
      // and the second closes three; in "1234,567" the first group has four, so it fails.
      const bool groupOk = grouped ? groupDigits == 3 : groupDigits >= 1 && groupDigits <= 3 && !leadingZero;
      if (!groupOk) return std::nullopt;
      grouped = true;
      groupDigits = 0;
    } else {
      break;
    }
  }
  // The last group has no comma after it to check it, so it is checked here: "1,23" leaves two
  // digits and "1," none.
  if (grouped && groupDigits != 3) return std::nullopt;
  if (i < s.size() && s[i] == '.') {
    plain.push_back('.');
    for (++i; i < s.size() && IsDigit(s[i]); ++i) {
      plain.push_back(s[i]);
      ++digits;
    }
  }
  // Digits on both sides of the point count together, so ".5" and "5." pass this check while "."
  // and "-" do not. Words such as "nan" stop here as well.
  if (digits == 0) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    plain.push_back('e');
    ++i;
    // Unlike a leading plus, one in the exponent is accepted by from_chars, so it is copied.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) plain.push_back(s[i++]);
    int expDigits = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i, ++expDigits) plain.push_back(s[i]);
    if (expDigits == 0) return std::nullopt;
  }
  // Anything left over refuses the whole text, so "30s" does not read as 30.
  if (i != s.size()) return std::nullopt;
  float value = 0;
  const char* end = plain.data() + plain.size();
  auto [ptr, ec] = FromChars(plain.data(), end, value, std::chars_format::general);
  // Well-formed text can still fail here: "1e99" is beyond the float range.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<bool> RemoteConfigManager::ParseBool(std::string_view text) {
  std::string_view s = Trim(text);
  // Only the two words count, so "1", "0" and "yes" do not parse.
  if (ascii::EqualsIgnoreCase(s, "true")) return true;
  if (ascii::EqualsIgnoreCase(s, "false")) return false;
  return std::nullopt;
}

int32_t RemoteConfigManager::GetInt(std::string_view key, int32_t def) {
  std::optional<std::string> raw = RawValue(key);
  if (!raw) return def;
  // The condition tests whether a value exists, not whether it is nonzero, so a configured 0 is
  // returned as 0.
  if (std::optional<int32_t> v = ParseInt(*raw)) return *v;
  return Unreadable(key, *raw, "a whole number", def);
}

float RemoteConfigManager::GetFloat(std::string_view key, float def) {
  std::optional<std::string> raw = RawValue(key);
  if (!raw) return def;
  if (std::optional<float> v = ParseFloat(*raw)) return *v;
  return Unreadable(key, *raw, "a number (a point before decimals, commas only between groups of three digits)", def);
}

bool RemoteConfigManager::GetBool(std::string_view key, bool def) {
  std::optional<std::string> raw = RawValue(key);
  if (!raw) return def;
  // Again tests presence: a configured "false" returns false even when the default is true.
  if (std::optional<bool> v = ParseBool(*raw)) return *v;
  return Unreadable(key, *raw, "true or false", def);
}

// ---- int ----
int32_t RemoteConfigManager::GetReviewPopupDisplayLevelNo() { return GetInt("review_popup_display_levelno", 1); }
// Read as a whole number, so "2.0" is refused and the default 2 applies.
int32_t RemoteConfigManager::GetFirstInterstitialLevel() { return GetInt("first_interstitial_level", 2); }
int32_t RemoteConfigManager::GetLevelEndInterstitialType() { return GetInt("level_end_interstitial_type", 1); }
int32_t RemoteConfigManager::GetUiFillableOfferedLevel() { return GetInt("ui_fillable_offered_level", 1); }
int32_t RemoteConfigManager::GetRewardedStickmanIncrementor() { return GetInt("rewarded_stickman_offer", 1); }
int32_t RemoteConfigManager::GetRewardedIncomeIncrementor() { return GetInt("rewarded_income_offer", 1); }
int32_t RemoteConfigManager::GetRewardedDamageIncrementor() { return GetInt("rewarded_damage_offer", 1); }
int32_t RemoteConfigManager::GetRewardedRangeIncrementor() { return GetInt("rewarded_range_offer", 1); }
int32_t RemoteConfigManager::GetEarlyFillableOfferLevelCount() { return GetInt("fillable_early_unlock_level_count", 3); }

// ---- float ----
float RemoteConfigManager::GetInterstitialAdTimerDuration() { return GetFloat("interstitial_adTimer_duration", 30.0f); }
float RemoteConfigManager::GetNoThanksButtonAppearDelay() { return GetFloat("no_thanks_button_appear_delay", 3.0f); }
// A decimal comma does not work here: "0,8" is refused and the default 0.5 stays.
float RemoteConfigManager::GetLevelMoneyMultiplier() { return GetFloat("level_money_multiplier", 0.5f); }
float RemoteConfigManager::GetStickmanIncrementalPriceMultiplier() {
  return GetFloat("stickman_incremental_price_multiplier", 1.0f);
}
float RemoteConfigManager::GetIncomeIncrementalPriceMultiplier() {
  return GetFloat("income_incremental_price_multiplier", 1.0f);
}
float RemoteConfigManager::GetDamageIncrementalPriceMultiplier() {
  return GetFloat("damage_incremental_price_multiplier", 1.0f);
}
float RemoteConfigManager::GetRangeIncrementalPriceMultiplier() {
  return GetFloat("range_incremental_price_multiplier", 1.0f);
}
float RemoteConfigManager::GetDamageMultiplierPerLevel() { return GetFloat("damage_multiplier_per_level", 0.2f); }
float RemoteConfigManager::GetLevelEndDamageAndSpeedMultiplier() {
  return GetFloat("level_end_damage_speed_multiplier", 1.0f);
}
float RemoteConfigManager::GetPopUpNoThanksButtonAppearDelay() {
  return GetFloat("pop_up_no_thanks_button_appear_delay", 1.0f);
}

// ---- bool ----
bool RemoteConfigManager::IsInterstitialActiveForFails() { return GetBool("is_interstitial_active_for_fails", true); }
bool RemoteConfigManager::GetSkipToShotgunLevel() { return GetBool("skip_to_shotgun", true); }
bool RemoteConfigManager::GetInterstitialAdTimerResetStatusOnRewardedVideoWatched() {
  return GetBool("reset_interstitial_ad_timer_on_rv", true);
}
// Off by default, and "1" does not turn it on; the text has to be "true".
bool RemoteConfigManager::GetEmptyFireEnabled() { return GetBool("empty_fire_enabled", false); }
bool RemoteConfigManager::GetIsLevelShort() { return GetBool("is_short_level_enabled", false); }
bool RemoteConfigManager::GetFillableEarlyUnlockNow() { return GetBool("fillable_early_unlock_enabled", true); }
bool RemoteConfigManager::GetObstacleKillInstantly() { return GetBool("obstacle_kill_instantly", false); }
bool RemoteConfigManager::GetBreakableObstaclesKillInstantly() {
  return GetBool("breakable_obstacles_kill_instantly", false);
}
// On by default, and "0" does not turn it off; the text has to be "false".
bool RemoteConfigManager::GetLevelEndRevive() { return GetBool("level_end_revive", true); }
bool RemoteConfigManager::GetLuckySpinEnabled() { return GetBool("lucky_spin_popup_enabled", true); }
bool RemoteConfigManager::GetLaserPopupEnabled() { return GetBool("laser_popup_enabled", true); }
bool RemoteConfigManager::GetStartGunUpgradeEnabled() { return GetBool("start_gun_upgrade_popup_enabled", true); }
bool RemoteConfigManager::GetLevelMoneyMultiplierEnabled() {
  return GetBool("level_money_multiplier_popup_enabled", true);
}
bool RemoteConfigManager::GetIncomeMoneyBundleEnabled() { return GetBool("income_money_bundle_popup_enabled", true); }
// The lookup uses this exact spelling, "bool" included, so the key cannot be derived from the
// method's name.
bool RemoteConfigManager::GetObjectPoolActivated() { return GetBool("object_bool_active", true); }

}  // namespace rs
