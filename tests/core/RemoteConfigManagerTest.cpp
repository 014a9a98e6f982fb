// Remote values: every key with its compiled default, and the parsing rules
// (culture-independent numbers, defaults for absent, empty and unparsable text).
#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "core/RemoteConfigManager.h"
#include "platform/backends/local/LocalAnalytics.h"
#include "platform/core/Log.h"
#include "support/ScratchDir.h"
#include "support/TestWorld.h"

namespace rs::test {
namespace {

using R = RemoteConfigManager;
using Value = std::variant<int32_t, float, bool>;

// Checks how text from the remote service becomes typed settings. A table pairs each key with its
// two accessors and its default, and one test runs through the whole table, so a new key needs a
// row there and a new count. The other tests take one key of a type and feed it many texts through
// the fixture's Set, which writes to the analytics service of the test's own world. In most tables
// the expected value of a refused text is the default of that key, so a row must be read with that
// default in mind.
struct Key {
  const char* key;
  // The accessors return int32_t, float or bool, and the wrapper turns each result into the
  // matching alternative of Value. That lets one loop call them all.
  std::function<Value()> property, reading;
  // Comparing two variants compares the held type first, so the literal in the table matters: 1,
  // 1.0f and true are three different defaults. An accessor that returned the right number in the
  // wrong type would fail.
  Value def;
};

// The 34 keys, letter for letter, with both accessors and the default.
const std::vector<Key>& Keys() {
  // The table is built at the first call and shared by later ones, so callers can keep references
  // to its rows.
  static const std::vector<Key> keys = {
      {"review_popup_display_levelno", R::ReviewPopupDisplayLevelNo, R::GetReviewPopupDisplayLevelNo, 1},
      {"first_interstitial_level", R::FirstInterstitialLevel, R::GetFirstInterstitialLevel, 2},
      {"level_end_interstitial_type", R::LevelEndInterstitialType, R::GetLevelEndInterstitialType, 1},
      {"ui_fillable_offered_level", R::UiFillableOfferedLevel, R::GetUiFillableOfferedLevel, 1},
      {"rewarded_stickman_offer", R::RewardedStickmanIncrementor, R::GetRewardedStickmanIncrementor, 1},
      {"rewarded_income_offer", R::RewardedIncomeIncrementor, R::GetRewardedIncomeIncrementor, 1},
      {"rewarded_damage_offer", R::RewardedDamageIncrementor, R::GetRewardedDamageIncrementor, 1},
      {"rewarded_range_offer", R::RewardedRangeIncrementor, R::GetRewardedRangeIncrementor, 1},
      {"fillable_early_unlock_level_count", R::FillableEarlyUnlockLevelCount, R::GetEarlyFillableOfferLevelCount, 3},
      {"interstitial_adTimer_duration", R::InterstitialAdTimerDuration, R::GetInterstitialAdTimerDuration, 30.0f},
      {"no_thanks_button_appear_delay", R::NoThanksButtonAppearDelay, R::GetNoThanksButtonAppearDelay, 3.0f},
      {"level_money_multiplier", R::LevelMoneyMultiplier, R::GetLevelMoneyMultiplier, 0.5f},
      {"stickman_incremental_price_multiplier", R::StickmanIncrementalPriceMultiplier,
       R::GetStickmanIncrementalPriceMultiplier, 1.0f},
      {"income_incremental_price_multiplier", R::IncomeIncrementalPriceMultiplier,
       R::GetIncomeIncrementalPriceMultiplier, 1.0f},
      {"damage_incremental_price_multiplier", R::DamageIncrementalPriceMultiplier,
       R::GetDamageIncrementalPriceMultiplier, 1.0f},
      {"range_incremental_price_multiplier", R::RangeIncrementalPriceMultiplier, R::GetRangeIncrementalPriceMultiplier,
       1.0f},
      {"damage_multiplier_per_level", R::DamageBonusPerLevel, R::GetDamageMultiplierPerLevel, 0.2f},
      {"level_end_damage_speed_multiplier", R::LevelEndDamageAndSpeedMultiplier,
       R::GetLevelEndDamageAndSpeedMultiplier, 1.0f},
      {"pop_up_no_thanks_button_appear_delay", R::PopUpNoThanksButtonAppearDelay,
       R::GetPopUpNoThanksButtonAppearDelay, 1.0f},
      {"is_interstitial_active_for_fails", R::InterstitialActiveForFails, R::IsInterstitialActiveForFails, true},
      {"skip_to_shotgun", R::SkipToShotgun, R::GetSkipToShotgunLevel, true},
      {"reset_interstitial_ad_timer_on_rv", R::InterstitialAdTimerResetStatusOnRewardedVideoWatched,
       R::GetInterstitialAdTimerResetStatusOnRewardedVideoWatched, true},
      {"empty_fire_enabled", R::EmptyFireEnabled, R::GetEmptyFireEnabled, false},
      {"is_short_level_enabled", R::IsLevelShort, R::GetIsLevelShort, false},
      {"fillable_early_unlock_enabled", R::FillableEarlyUnlock, R::GetFillableEarlyUnlockNow, true},
      {"obstacle_kill_instantly", R::ObstaclesKillInstantly, R::GetObstacleKillInstantly, false},
      {"breakable_obstacles_kill_instantly", R::BreakableObstaclesKillInstantly, R::GetBreakableObstaclesKillInstantly,
       false},
      {"level_end_revive", R::LevelEndRevive, R::GetLevelEndRevive, true},
      {"lucky_spin_popup_enabled", R::LuckySpinEnabled, R::GetLuckySpinEnabled, true},
      {"laser_popup_enabled", R::LaserPopupEnabled, R::GetLaserPopupEnabled, true},
      {"start_gun_upgrade_popup_enabled", R::StartGunUpgradeEnabled, R::GetStartGunUpgradeEnabled, true},
      {"level_money_multiplier_popup_enabled", R::LevelMoneyMultiplierEnabled, R::GetLevelMoneyMultiplierEnabled,
       true},
      {"income_money_bundle_popup_enabled", R::IncomeMoneyBundleEnabled, R::GetIncomeMoneyBundleEnabled, true},
      {"object_bool_active", R::ObjectBoolActive, R::GetObjectPoolActivated, true},
  };
  return keys;
}

// A value of the key's own type that differs from its default, as remote text.
std::pair<std::string, Value> OtherValue(const Value& def) {
  // The int defaults in the table are 1, 2 and 3, and no float default is 7.25, so these values
  // cannot be mistaken for a default. A bool has only one other value, so it is flipped.
  if (std::holds_alternative<int32_t>(def)) return {"42", int32_t{42}};
  if (std::holds_alternative<float>(def)) return {"7.25", 7.25f};
  return {std::get<bool>(def) ? "false" : "true", !std::get<bool>(def)};
}

class RemoteConfigTest : public ::testing::Test {
 protected:
  // A value stays set until it is overwritten or cleared. The world is a member of the fixture, so
  // it is made anew for each test and nothing carries over.
  void Set(const std::string& key, const std::string& value) { tw.services().analytics.SetRemoteValue(key, value); }
  TestWorld tw;
};

TEST_F(RemoteConfigTest, EveryKeyReadsItsDefaultUntilTheServiceHasAValue) {
  // The count is checked before the loops, since a row dropped from the table would otherwise just
  // go untested.
  ASSERT_EQ(Keys().size(), 34u);
  // All defaults are read in a loop of their own, before any value is set, so a key that picked up
  // another key's value could not hide here.
  for (const Key& k : Keys()) {
    EXPECT_EQ(k.property(), k.def) << k.key;
    EXPECT_EQ(k.reading(), k.def) << k.key;
  }
  for (const Key& k : Keys()) {
    auto [text, value] = OtherValue(k.def);
    Set(k.key, text);
    EXPECT_EQ(k.property(), value) << k.key << " = " << text;
    EXPECT_EQ(k.reading(), value) << k.key << " = " << text;
    // The key was just read with another value, so getting the default back shows that empty text
    // counts as no value and that the earlier one is not remembered.
    Set(k.key, "");
    EXPECT_EQ(k.property(), k.def) << k.key << ": an empty value reads as the default";
  }
}

TEST_F(RemoteConfigTest, ValuesAreReadAtEachCallNotKept) {
  EXPECT_TRUE(R::SkipToShotgun());
  // The flag has already been read once as true, so this would fail if the first result were
  // cached.
  Set("skip_to_shotgun", "false");
  EXPECT_FALSE(R::SkipToShotgun());
  tw.services().analytics.ClearRemoteValues();
  EXPECT_TRUE(R::SkipToShotgun());
}

TEST_F(RemoteConfigTest, IntegersTakeASignAndSurroundingSpaceOnly) {
  const struct {
    const char* text;
    // No valid text in the table stands for 2, so a result of 2 can only mean that the text was
    // refused. The whole text must be a number: "1.0" and "4 4" are not cut down to their first
    // digits. 2147483648 is one above the largest int32_t and gives the default, not the nearest
    // limit.
    int32_t value;  // the default 2 when the text does not parse
  } cases[] = {{"5", 5},        {"-3", -3},          {"+7", 7},          {"  12\t", 12},   {"\n9 ", 9},
               {"0", 0},        {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN}, {"2147483648", 2},
               {"1.0", 2},      {"1,000", 2},        {"1e3", 2},         {"", 2},          {"   ", 2},
               {"+", 2},        {"- 4", 2},          {"4 4", 2},         {"0x10", 2},      {"abc", 2}};
  for (const auto& c : cases) {
    Set("first_interstitial_level", c.text);
    EXPECT_EQ(R::FirstInterstitialLevel(), c.value) << "'" << c.text << "'";
  }
}

TEST_F(RemoteConfigTest, FloatsUseThePointWhateverTheDeviceLanguage) {
  // A device language with a decimal comma must not change how values are read.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // Two common names of the locale are tried, and setlocale returns null for one that is not
  // installed. If both fail, the cases still run in the current locale and the note at the end
  // says so.
  const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "de_DE");
  const struct {
    const char* text;
    // Point and exponent forms are accepted, and "1,000.5" is 1000.5 because its comma separates a
    // group. Words such as NaN and Infinity, hexadecimal text, and 1e39, which is above the float
    // maximum of about 3.4e38, all give 30.
    float value;  // the default 30 when the text does not parse
  } cases[] = {{"45.5", 45.5f},     {" 45.5 ", 45.5f}, {"-2.5", -2.5f},  {"+2.5", 2.5f},   {".5", 0.5f},
               {"5.", 5.0f},        {"1e2", 100.0f},   {"2.5E-1", 0.25f}, {"1,000.5", 1000.5f},
               {"12", 12.0f},       {"", 30.0f},       {"abc", 30.0f},   {"45.5s", 30.0f}, {",5", 30.0f},
               {"1.2.3", 30.0f},    {"1e", 30.0f},     {"NaN", 30.0f},   {"Infinity", 30.0f}, {"1e39", 30.0f},
               {"0x1p3", 30.0f},    {"1.5,0", 30.0f}};
  for (const auto& c : cases) {
    Set("interstitial_adTimer_duration", c.text);
    // EXPECT lets the loop continue after a failure, so the locale is still restored below. An
    // ASSERT would return with the German locale left on.
    EXPECT_FLOAT_EQ(R::InterstitialAdTimerDuration(), c.value) << "'" << c.text << "'";
  }
  // The locale belongs to the whole process, so it must be put back for the tests that follow. The
  // old name was copied into a string because a later setlocale call may overwrite the returned
  // buffer.
  std::setlocale(LC_ALL, previous.c_str());
  if (!german) GTEST_LOG_(INFO) << "no German locale installed; read with the C locale only";
}

TEST_F(RemoteConfigTest, ACommaInAFloatOnlySeparatesGroupsOfThreeDigits) {
  const struct {
    const char* text;
    // The first group has one to three digits and does not start with 0, and each later group has
    // exactly three. So "1,000e-3" is 1000 times 0.001, which is 1, while "1234,567" and "0,500"
    // are refused. "45,5" giving 0.5 and not 45.5 shows that a comma is not taken as a decimal
    // point.
    float value;  // the default 0.5 when the text does not parse
  } cases[] = {{"1,234.5", 1234.5f}, {"12,345,678", 12345678.0f}, {"-1,000", -1000.0f}, {"+999,999.25", 999999.25f},
               {"1,000e-3", 1.0f},    {"0,5", 0.5f},               {"45,5", 0.5f},      {"1,23", 0.5f},
               {"1,2345", 0.5f},      {"1234,567", 0.5f},          {"1,234,56", 0.5f},  {"0,500", 0.5f},
               {"1,", 0.5f},          {"1,,000", 0.5f},            {"1,000,", 0.5f},    {"-,100", 0.5f}};
  for (const auto& c : cases) {
    Set("level_money_multiplier", c.text);
    EXPECT_FLOAT_EQ(R::LevelMoneyMultiplier(), c.value) << "'" << c.text << "'";
  }
}

TEST_F(RemoteConfigTest, AnUnreadableValueIsLoggedOnceAndReadsAsItsDefault) {
  std::vector<std::string> errors;
  // The sink keeps only error lines and copies each one into a string, because the view it
  // receives need not stay valid after the call.
  const int sink = Log::AddSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  Set("level_money_multiplier", "0,5");
  EXPECT_FLOAT_EQ(R::LevelMoneyMultiplier(), 0.5f);
  EXPECT_FLOAT_EQ(R::LevelMoneyMultiplier(), 0.5f);
  ASSERT_EQ(errors.size(), 1u) << "read twice, logged once";
  // The message must hold the key, the text as received and the default used instead, so that a
  // wrong entry can be found from the log alone.
  EXPECT_NE(errors[0].find("\"level_money_multiplier\" = \"0,5\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("the default 0.5 is used"), std::string::npos) << errors[0];

  // A good value in between is read normally and adds no line. The next bad text differs from the
  // first and is reported as a new one.
  Set("level_money_multiplier", "2");
  EXPECT_FLOAT_EQ(R::LevelMoneyMultiplier(), 2.0f);
  Set("level_money_multiplier", "0,75");  // another bad text is told again
  EXPECT_FLOAT_EQ(R::LevelMoneyMultiplier(), 0.5f);
  Set("first_interstitial_level", "two");
  EXPECT_EQ(R::FirstInterstitialLevel(), 2);
  Set("object_bool_active", "yes");
  // Repeated reads of the same bad text add one line, not three, so a setting read often does not
  // fill the log.
  for (int shot = 0; shot < 3; ++shot) EXPECT_TRUE(R::ObjectBoolActive());
  // The four lines are one each for "0,5", "0,75", "two" and "yes", in the order they were read.
  // The size is asserted first because the checks below index up to 3.
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_NE(errors[1].find("\"0,75\""), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("\"first_interstitial_level\" = \"two\" is not a whole number"), std::string::npos)
      << errors[2];
  EXPECT_NE(errors[3].find("\"object_bool_active\" = \"yes\" is not true or false; the default true"),
            std::string::npos)
      << errors[3];

  Set("level_money_multiplier", "");  // absent or empty is no mistake
  EXPECT_FLOAT_EQ(R::LevelMoneyMultiplier(), 0.5f);
  EXPECT_EQ(errors.size(), 4u);
  // The sink writes into the local vector, so it has to be removed before that vector is
  // destroyed.
  Log::RemoveSink(sink);
}

TEST_F(RemoteConfigTest, ABadValueInTheFileCostsOnlyItsOwnKey) {
  ScratchDir dir;
  const std::string path = dir.In("remote_config.json");
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before it is loaded below.
  std::ofstream(path) << R"({"first_interstitial_level": 3, "interstitial_adTimer_duration": "45.5",
                             "skip_to_shotgun": false, "level_end_interstitial_type": "0"})";
  // The result is false because some entries are of the wrong type, yet the entries written as
  // text are still taken over, as the last two checks show.
  EXPECT_FALSE(tw.services().analytics.LoadRemoteConfig(path));
  EXPECT_EQ(R::FirstInterstitialLevel(), 2) << "a number where text belongs: the default";
  EXPECT_TRUE(R::SkipToShotgun()) << "a JSON boolean: the default";
  EXPECT_FLOAT_EQ(R::InterstitialAdTimerDuration(), 45.5f);
  // The text "0" differs from this key's default of 1, so reading 0 shows that the value came from
  // the file.
  EXPECT_EQ(R::LevelEndInterstitialType(), 0);
}

TEST_F(RemoteConfigTest, BooleansAreTrueOrFalseInAnyLetterCase) {
  const struct {
    const char* text;
    // The default here is true, so "no", "0" and "falsey" show up as true because they are
    // refused, not because they mean true.
    bool value;  // the default true when the text does not parse
  } cases[] = {{"false", false}, {"FALSE", false}, {"False", false}, {" false ", false}, {"true", true},
               {"TrUe", true},   {"no", true},     {"0", true},      {"", true},         {"falsey", true}};
  for (const auto& c : cases) {
    Set("skip_to_shotgun", c.text);
    EXPECT_EQ(R::SkipToShotgun(), c.value) << "'" << c.text << "'";
  }
  // This key has the opposite default, false. Together with "0" above it shows that digits are
  // refused in both directions and not read as on or off.
  Set("is_short_level_enabled", "1");
  EXPECT_FALSE(R::IsLevelShort()) << "a number is not a boolean: the default";
}

TEST_F(RemoteConfigTest, ALevelEndTypeOfTwoIsKept) {
  // The default is 1, so reading 2 shows that the number is passed on as it is, neither limited to
  // 0 and 1 nor replaced by the default.
  Set("level_end_interstitial_type", "2");
  EXPECT_EQ(R::LevelEndInterstitialType(), 2);
}

}  // namespace
}  // namespace rs::test
