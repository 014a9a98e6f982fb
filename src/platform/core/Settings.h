#pragma once
// Account identifiers of the outside services, read from
// assets/config/settings.json. Every member has a built-in default (the same
// value the shipped file holds), used when the file or the member is missing.
// These values bind the game to its accounts: log them only through Mask().
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace rs {

class Settings {
 public:
  /// The ads service's application key ("adsAppKey").
  std::string adsAppKey;
  /// The name of the ad mediation service, reported with ad revenue ("adPlatform").
  std::string adPlatform;
  /// Attribution event token per milestone level ("attributionTokens": {"10": "...", ...}).
  std::map<int32_t, std::string> attributionTokens;
  /// The font texts are drawn with ("fontFile"); a relative path is under assets/.
  std::string fontFile;
  /// The crash-and-analytics backend's project and app identifiers ("backendProjectId", "backendAppId").
  std::string backendProjectId;
  std::string backendAppId;
  /// The developer folder the lateral-position dump "xposses.txt" is written to
  /// ("xpossesFolder"); empty = the data directory.
  std::string xpossesFolder;

  /// The built-in values.
  static Settings Defaults();
  /// Reads a settings file; what is missing or wrong keeps its default, with one log line.
  static Settings Load(const std::string& path);
  /// The settings in use: loaded from Paths::InAssets("config/settings.json") on first use.
  static const Settings& Current();
  /// Replaces the settings in use (tests, tools).
  static void SetCurrent(Settings settings);
  /// Forgets the settings in use; the next Current() loads the file again.
  static void ResetCurrent();

  /// The attribution token of a milestone level, or nothing when the level is no milestone.
  std::optional<std::string> AttributionTokenFor(int32_t level) const;
  /// A value fit for a log line: its first two characters, the rest as '*'
  /// (short values are all '*').
  static std::string Mask(std::string_view secret);
  /// One log line naming every account identifier, each masked.
  std::string MaskedSummary() const;
};

}  // namespace rs
