#pragma once
// Every value the game's operators can change without a release. Each accessor
// reads its key from the analytics service's remote configuration at the moment
// it is called (nothing is cached here) and falls back to its compiled default
// when the key is absent, empty or does not parse (a value that does not parse is
// logged, once for each key and text). Parsing does not depend on the device's
// language: a point is always the decimal separator.
//
// Each value has two names: a property (LevelEndInterstitialType()) and the
// reading operation it forwards to (GetLevelEndInterstitialType()).
#include <cstdint>
#include <optional>
#include <string_view>

namespace rs {

class RemoteConfigManager {
 public:
  RemoteConfigManager() = delete;

  // ---- Typed reads of any key ----
  /// The key's value as a 32-bit integer, or def.
  static int32_t GetInt(std::string_view key, int32_t def);
  /// The key's value as a float, or def.
  static float GetFloat(std::string_view key, float def);
  /// The key's value as a boolean, or def.
  static bool GetBool(std::string_view key, bool def);

  // ---- The parsing rules (nothing when the text does not parse) ----
  /// Optional sign, decimal digits, surrounding white space; within the int32 range.
  static std::optional<int32_t> ParseInt(std::string_view text);
  /// Sign, digits with ',' thousands separators (groups of three: "1,234.5"; "0,5"
  /// does not parse), '.' decimals, exponent, surrounding white space; finite values
  /// within the float range only.
  static std::optional<float> ParseFloat(std::string_view text);
  /// "true" or "false" in any letter case, surrounding white space allowed.
  static std::optional<bool> ParseBool(std::string_view text);

  // ---- int ----
  /// Level number after whose success the store review prompt opens ("review_popup_display_levelno", 1).
  static int32_t ReviewPopupDisplayLevelNo() { return GetReviewPopupDisplayLevelNo(); }
  static int32_t GetReviewPopupDisplayLevelNo();
  /// First level asset number that may show an interstitial ("first_interstitial_level", 2).
  static int32_t FirstInterstitialLevel() { return GetFirstInterstitialLevel(); }
  static int32_t GetFirstInterstitialLevel();
  /// 1: interstitial at level success; 0: when moving on to the next level ("level_end_interstitial_type", 1).
  static int32_t LevelEndInterstitialType() { return GetLevelEndInterstitialType(); }
  static int32_t GetLevelEndInterstitialType();
  /// Fill amount offered for a video on the success panel ("ui_fillable_offered_level", 1).
  static int32_t UiFillableOfferedLevel() { return GetUiFillableOfferedLevel(); }
  static int32_t GetUiFillableOfferedLevel();
  /// Levels granted by the rewarded start-stickman upgrade ("rewarded_stickman_offer", 1).
  static int32_t RewardedStickmanIncrementor() { return GetRewardedStickmanIncrementor(); }
  static int32_t GetRewardedStickmanIncrementor();
  /// Levels granted by the rewarded income upgrade ("rewarded_income_offer", 1).
  static int32_t RewardedIncomeIncrementor() { return GetRewardedIncomeIncrementor(); }
  static int32_t GetRewardedIncomeIncrementor();
  /// Levels granted by the rewarded damage upgrade ("rewarded_damage_offer", 1).
  static int32_t RewardedDamageIncrementor() { return GetRewardedDamageIncrementor(); }
  static int32_t GetRewardedDamageIncrementor();
  /// Levels granted by the rewarded range upgrade ("rewarded_range_offer", 1).
  static int32_t RewardedRangeIncrementor() { return GetRewardedRangeIncrementor(); }
  static int32_t GetRewardedRangeIncrementor();
  /// Early-unlock rule of the success panel's fill offer ("fillable_early_unlock_level_count", 3).
  static int32_t FillableEarlyUnlockLevelCount() { return GetEarlyFillableOfferLevelCount(); }
  static int32_t GetEarlyFillableOfferLevelCount();

  // ---- float ----
  /// Seconds between interstitials ("interstitial_adTimer_duration", 30).
  static float InterstitialAdTimerDuration() { return GetInterstitialAdTimerDuration(); }
  static float GetInterstitialAdTimerDuration();
  /// Seconds before the success panel's decline button shows ("no_thanks_button_appear_delay", 3).
  static float NoThanksButtonAppearDelay() { return GetNoThanksButtonAppearDelay(); }
  static float GetNoThanksButtonAppearDelay();
  /// Factor on the level-end road's money multiplier ("level_money_multiplier", 0.5).
  static float LevelMoneyMultiplier() { return GetLevelMoneyMultiplier(); }
  static float GetLevelMoneyMultiplier();
  /// Price factor of the start-stickman upgrade ("stickman_incremental_price_multiplier", 1).
  static float StickmanIncrementalPriceMultiplier() { return GetStickmanIncrementalPriceMultiplier(); }
  static float GetStickmanIncrementalPriceMultiplier();
  /// Price factor of the income upgrade ("income_incremental_price_multiplier", 1).
  static float IncomeIncrementalPriceMultiplier() { return GetIncomeIncrementalPriceMultiplier(); }
  static float GetIncomeIncrementalPriceMultiplier();
  /// Price factor of the damage upgrade ("damage_incremental_price_multiplier", 1).
  static float DamageIncrementalPriceMultiplier() { return GetDamageIncrementalPriceMultiplier(); }
  static float GetDamageIncrementalPriceMultiplier();
  /// Price factor of the range upgrade ("range_incremental_price_multiplier", 1).
  static float RangeIncrementalPriceMultiplier() { return GetRangeIncrementalPriceMultiplier(); }
  static float GetRangeIncrementalPriceMultiplier();
  /// Extra damage factor per level-end damage level ("damage_multiplier_per_level", 0.2).
  static float DamageBonusPerLevel() { return GetDamageMultiplierPerLevel(); }
  static float GetDamageMultiplierPerLevel();
  /// Run speed factor (and fire interval divisor) past the finish ("level_end_damage_speed_multiplier", 1).
  static float LevelEndDamageAndSpeedMultiplier() { return GetLevelEndDamageAndSpeedMultiplier(); }
  static float GetLevelEndDamageAndSpeedMultiplier();
  /// Seconds before an offer popup's decline button shows ("pop_up_no_thanks_button_appear_delay", 1).
  static float PopUpNoThanksButtonAppearDelay() { return GetPopUpNoThanksButtonAppearDelay(); }
  static float GetPopUpNoThanksButtonAppearDelay();

  // ---- bool ----
  /// A plain failure asks for an interstitial ("is_interstitial_active_for_fails", true).
  static bool InterstitialActiveForFails() { return IsInterstitialActiveForFails(); }
  static bool IsInterstitialActiveForFails();
  /// The first level jumps the counters by 4 ("skip_to_shotgun", true).
  static bool SkipToShotgun() { return GetSkipToShotgunLevel(); }
  static bool GetSkipToShotgunLevel();
  /// A finished rewarded video restarts the interstitial timer ("reset_interstitial_ad_timer_on_rv", true).
  static bool InterstitialAdTimerResetStatusOnRewardedVideoWatched() {
    return GetInterstitialAdTimerResetStatusOnRewardedVideoWatched();
  }
  static bool GetInterstitialAdTimerResetStatusOnRewardedVideoWatched();
  /// Guns fire empty shots without a target ("empty_fire_enabled", false).
  static bool EmptyFireEnabled() { return GetEmptyFireEnabled(); }
  static bool GetEmptyFireEnabled();
  /// Varianted levels show their short variant ("is_short_level_enabled", false).
  static bool IsLevelShort() { return GetIsLevelShort(); }
  static bool GetIsLevelShort();
  /// The early-unlock rule of the fill offer is on ("fillable_early_unlock_enabled", true).
  static bool FillableEarlyUnlock() { return GetFillableEarlyUnlockNow(); }
  static bool GetFillableEarlyUnlockNow();
  /// Plain obstacles kill at once ("obstacle_kill_instantly", false).
  static bool ObstaclesKillInstantly() { return GetObstacleKillInstantly(); }
  static bool GetObstacleKillInstantly();
  /// Breakable obstacles kill at once ("breakable_obstacles_kill_instantly", false).
  static bool BreakableObstaclesKillInstantly() { return GetBreakableObstaclesKillInstantly(); }
  static bool GetBreakableObstaclesKillInstantly();
  /// The revive panel offers a revive ("level_end_revive", true).
  static bool LevelEndRevive() { return GetLevelEndRevive(); }
  static bool GetLevelEndRevive();
  /// The lucky-spin offer may open ("lucky_spin_popup_enabled", true).
  static bool LuckySpinEnabled() { return GetLuckySpinEnabled(); }
  static bool GetLuckySpinEnabled();
  /// The laser offer may open ("laser_popup_enabled", true).
  static bool LaserPopupEnabled() { return GetLaserPopupEnabled(); }
  static bool GetLaserPopupEnabled();
  /// The start-gun offer may open ("start_gun_upgrade_popup_enabled", true).
  static bool StartGunUpgradeEnabled() { return GetStartGunUpgradeEnabled(); }
  static bool GetStartGunUpgradeEnabled();
  /// The money-multiplier offer at level start may open ("level_money_multiplier_popup_enabled", true).
  static bool LevelMoneyMultiplierEnabled() { return GetLevelMoneyMultiplierEnabled(); }
  static bool GetLevelMoneyMultiplierEnabled();
  /// The double-money offer may open ("income_money_bundle_popup_enabled", true).
  static bool IncomeMoneyBundleEnabled() { return GetIncomeMoneyBundleEnabled(); }
  static bool GetIncomeMoneyBundleEnabled();
  /// Shots come from the projectile pool ("object_bool_active", true).
  static bool ObjectBoolActive() { return GetObjectPoolActivated(); }
  static bool GetObjectPoolActivated();
};

}  // namespace rs
