/*
 * Builds the settings from built-in defaults overlaid with a JSON file, and keeps one shared
 * instance. Load starts from Defaults() and replaces only the members that pass their checks,
 * collecting the names of the others so that each kind of problem gives one log line. Current()
 * loads into a static slot on first use; SetCurrent fills that slot directly and ResetCurrent
 * empties it.
 */
#include "platform/core/Settings.h"

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/TextFile.h"

namespace rs {
namespace {

std::unique_ptr<Settings>& CurrentSlot() {
  static std::unique_ptr<Settings> current;
  return current;
}

std::string Join(const std::vector<std::string>& names) {
  std::string out;
  // out is empty only before the first name, so the separator lands between names: "a" and "b"
  // give "a, b".
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// A non-empty string member, or nothing (noting why).
std::optional<std::string> ReadString(const nlohmann::json& j, const char* member, std::vector<std::string>& missing,
                                      std::vector<std::string>& wrong) {
  auto it = j.find(member);
  if (it == j.end()) {
    missing.emplace_back(member);
    return std::nullopt;
  }
  // The type test has to come first, because get_ref throws on a value that is not a string.
  if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
    wrong.emplace_back(member);
    return std::nullopt;
  }
  return it->get<std::string>();
}

}  // namespace

Settings Settings::Defaults() {
  Settings s;
  s.adsAppKey = "7e0ab58c4";
  s.adPlatform = "Pemblo";
  // These keys are also the full set of levels Load accepts: a level must be listed here before a
  // settings file can give it a token.
  s.attributionTokens = {{10, "qofa31"}, {20, "k2wuvb"}, {30, "tepaxh"}, {40, "zobrin"}, {50, "dak4yw"}};
  s.fontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  s.backendProjectId = "runshot-telemetry";
  s.backendAppId = "1:204718:android:5c1e";
  return s;
}

Settings Settings::Load(const std::string& path) {
  Settings s = Defaults();
  std::string text;
  if (!ReadTextFile(path, text)) {
    Log::Info("settings: no " + path + ", built-in defaults apply");
    return s;
  }
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    Log::Error("settings: " + path + ": " + e.what() + "; built-in defaults apply");
    return s;
  }
  // Valid JSON can still be an array or a number. Stopping here gives one clear error instead of a
  // list of missing members.
  if (!j.is_object()) {
    Log::Error("settings: " + path + ": expected a JSON object; built-in defaults apply");
    return s;
  }

  std::vector<std::string> missing;
  std::vector<std::string> wrong;
  std::vector<std::string> ignored;
  if (auto v = ReadString(j, "adsAppKey", missing, wrong)) s.adsAppKey = *v;
  if (auto v = ReadString(j, "adPlatform", missing, wrong)) s.adPlatform = *v;
  if (auto v = ReadString(j, "fontFile", missing, wrong)) s.fontFile = *v;
  if (auto v = ReadString(j, "backendProjectId", missing, wrong)) s.backendProjectId = *v;
  if (auto v = ReadString(j, "backendAppId", missing, wrong)) s.backendAppId = *v;
  // An empty folder is allowed: it means the data directory.
  if (auto it = j.find("xpossesFolder"); it != j.end()) {
    // ReadString is not used here because it refuses an empty string. An absent member is not
    // reported either.
    if (it->is_string()) s.xpossesFolder = it->get<std::string>();
    else wrong.emplace_back("xpossesFolder");
  }

  // Only the milestone levels the game knows are read; each keeps its default token if absent.
  auto tokens = j.find("attributionTokens");
  if (tokens == j.end()) {
    missing.emplace_back("attributionTokens");
  } else if (!tokens->is_object()) {
    wrong.emplace_back("attributionTokens");
  } else {
    // token refers into s, so assigning to it changes the settings directly. JSON member names are
    // text, so level 10 is looked up as "10".
    for (auto& [level, token] : s.attributionTokens) {
      const std::string member = std::to_string(level);
      auto t = tokens->find(member);
      if (t == tokens->end()) {
        missing.push_back("attributionTokens." + member);
      } else if (!t->is_string() || t->get_ref<const std::string&>().empty()) {
        wrong.push_back("attributionTokens." + member);
      } else {
        token = t->get<std::string>();
      }
    }
    for (const auto& [member, value] : tokens->items()) {
      bool known = false;
      // Names are compared as text, so "010" is reported as ignored even though it reads as 10.
      for (const auto& [level, token] : s.attributionTokens) known = known || member == std::to_string(level);
      if (!known) ignored.push_back("attributionTokens." + member);
    }
  }
  if (!missing.empty()) Log::Info("settings: " + path + " lacks " + Join(missing) + "; built-in defaults used");
  if (!wrong.empty()) {
    Log::Error("settings: " + path + ": " + Join(wrong) + " must be non-empty strings; built-in defaults used");
  }
  if (!ignored.empty()) Log::Error("settings: " + path + ": " + Join(ignored) + " is no milestone level; ignored");
  return s;
}

const Settings& Settings::Current() {
  std::unique_ptr<Settings>& slot = CurrentSlot();
  // If SetCurrent has already filled the slot, the file is not read.
  if (!slot) slot = std::make_unique<Settings>(Load(Paths::InAssets("config/settings.json")));
  return *slot;
}

// The previous instance is destroyed here, so a reference kept from an earlier Current() must not
// be used afterwards; ResetCurrent has the same effect.
void Settings::SetCurrent(Settings settings) { CurrentSlot() = std::make_unique<Settings>(std::move(settings)); }

void Settings::ResetCurrent() { CurrentSlot().reset(); }

std::optional<std::string> Settings::AttributionTokenFor(int32_t level) const {
  if (auto it = attributionTokens.find(level); it != attributionTokens.end()) return it->second;
  return std::nullopt;
}

std::string Settings::MaskedSummary() const {
  // Appended piece by piece (a chain of + trips a false -Wrestrict of GCC 12).
  std::string out = "settings: ads key ";
  out += Mask(adsAppKey);
  out += ", ad platform ";
  out += adPlatform;
  out += ", backend ";
  out += Mask(backendProjectId);
  out += " / ";
  out += Mask(backendAppId);
  out += ", attribution tokens";
  for (const auto& [level, token] : attributionTokens) {
    out += ' ';
    out += std::to_string(level);
    out += '=';
    out += Mask(token);
  }
  return out;
}

std::string Settings::Mask(std::string_view secret) {
  std::string out(secret.size(), '*');
  // Five characters or fewer stay fully hidden: "abcde" gives "*****", while "abcdef" gives
  // "ab****". The length of the value still shows.
  if (secret.size() >= 6) out.replace(0, 2, secret.substr(0, 2));
  return out;
}

}  // namespace rs
