/*
 * Turns command-line flags into an AppOptions and sets up, then takes down, what a run stands on.
 * ParseAppFlag consumes one flag at a time and notes it in `given`; CheckAppOptions then judges
 * the finished set, since its replay rule needs every flag that was given. AppSession brings up
 * the data directory, log, save and services in that order, and its destructor detaches them while
 * the store still exists.
 */
#include "app/AppSession.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/LevelManager.h"
#include "core/RemoteConfigManager.h"
#include "core/SceneController.h"
#include "platform/assets/Assets.h"
#include "platform/backends/local/LocalAds.h"
#include "platform/backends/local/LocalAnalytics.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Settings.h"
#include "platform/services/Services.h"
#include "platform/store/Prefs.h"
#include "platform/store/StoreFactory.h"
#include "presentation/SettingsPanel.h"

namespace rs {
namespace {
// Succeeds only when the whole text is one number: for "12x" parsing stops at the x, so `end`
// falls short and the result is false, though `out` may already hold 12. Empty text, a leading
// space or a plus sign fails too.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

// An unknown flag returns true with `known` false, so the caller can try it elsewhere; false means
// a known flag with a bad value. `i` ends on the last argument used: for "--level 12" at 0 it ends
// at 1, and the caller's loop still has to step on.
bool ParseAppFlag(const std::vector<std::string>& args, size_t& i, AppOptions& o, bool& known, std::string& error) {
  const std::string& flag = args[i];
  known = true;
  o.given.push_back(flag);
  auto value = [&](std::string& out) {
    if (i + 1 >= args.size()) {
      error = flag + " needs a value";
      return false;
    }
    out = args[++i];
    return true;
  };
  std::string v;
  if (flag == "--data-dir") return value(o.dataDir);
  if (flag == "--scene") return value(o.scene);
  if (flag == "--remote") {
    if (!value(v)) return false;
    // The key must not be empty but the value may be: "speed=" passes, "=3" does not. Empty text
    // stops at the first test, so front() has a character to read.
    if (v.find('=') == std::string::npos || v.front() == '=') {
      error = "--remote needs key=value, got '" + v + "'";
      return false;
    }
    o.remote.push_back(v);
    return true;
  }
  if (flag == "--seed") {
    if (!value(v)) return false;
    if (!ParseNumber(v, o.seed)) { error = "--seed needs a whole number, got '" + v + "'"; return false; }
    return true;
  }
  if (flag == "--frames") {
    if (!value(v)) return false;
    if (!ParseNumber(v, o.frames) || o.frames < 0) { error = "--frames needs a count >= 0, got '" + v + "'"; return false; }
    return true;
  }
  if (flag == "--size") {
    if (!value(v)) return false;
    size_t x = v.find('x');
    int w = 0, h = 0;
    // Splits at the first x: "1080x1920" gives 1080 and 1920, while "10x20x30" leaves "20x30" as
    // the height and fails. The locals keep the old size when either half is bad.
    if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) || w <= 0 ||
        h <= 0 || w > 16384 || h > 16384) {
      error = "--size needs WxH in pixels, got '" + v + "'";
      return false;
    }
    o.width = w;
    o.height = h;
    return true;
  }
  if (flag == "--ads") {
    if (!value(v)) return false;
    if (v != "finish" && v != "skip" && v != "fail" && v != "none") {
      error = "--ads needs finish, skip, fail or none, got '" + v + "'";
      return false;
    }
    o.ads = v;
    return true;
  }
  if (flag == "--ad-seconds") {
    if (!value(v)) return false;
    const std::optional<float> seconds = RemoteConfigManager::ParseFloat(v);
    // Written as a negated >= so that NaN, which fails every comparison, is refused as well.
    if (!seconds || !(*seconds >= 0.0f) || *seconds > 3600.0f) {
      error = "--ad-seconds needs seconds from 0 to 3600, got '" + v + "'";
      return false;
    }
    o.adSeconds = *seconds;
    return true;
  }
  if (flag == "--level" || flag == "--bonus") {
    if (!value(v)) return false;
    int32_t n = 0;
    const bool level = flag == "--level";
    // The lower bounds differ because 0 means "not given" for the level, but is a real index for
    // the bonus, whose unset value is -1.
    if (!ParseNumber(v, n) || n < (level ? 1 : 0) || n > 1000000) {
      error = level ? "--level needs a level number from 1 to 1000000, got '" + v + "'"
                    : "--bonus needs a bonus level index (a whole number from 0), got '" + v + "'";
      return false;
    }
    (level ? o.level : o.bonus) = n;
    return true;
  }
  if (flag == "--record") return value(o.record);
  if (flag == "--replay") return value(o.replay);
  known = false;
  // Undoes the early push, so `given` holds only flags recognised here.
  o.given.pop_back();
  return true;
}

bool CheckAppOptions(const AppOptions& o, std::string& error) {
  if (o.bonus >= 0) {
    const std::string asset = LevelManager::BonusLevelPath(o.bonus);
    std::error_code ec;
    // With the error_code overload a failed lookup does not throw; it counts as no file.
    if (!std::filesystem::is_regular_file(Assets::FileOf(asset), ec)) {
      error = "--bonus " + std::to_string(o.bonus) + ": there is no bonus level " + asset + " (no file " +
              Assets::FileOf(asset) + ")";
      return false;
    }
  }
  if (!o.replay.empty()) {
    // Looks at flags given, not at values, so "--seed 1" is refused with a replay even though 1 is
    // the default.
    for (const std::string& flag : o.given) {
      if (flag == "--replay" || flag == "--data-dir") continue;
      error = "--replay plays the run with the options of its record; " + flag + " cannot be given with it";
      return false;
    }
  }
  return true;
}

bool ParseLevelRange(std::string_view text, int most, int& first, int& last) {
  auto number = [most](std::string_view digits, int& out) {
    if (digits.empty()) return false;
    int64_t v = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
      // Checking after each digit keeps v at or below `most` before the next multiplication, so a
      // long digit string cannot overflow.
      if (v > most) return false;
    }
    out = static_cast<int>(v);
    return v >= 1;
  };
  const size_t dash = text.find('-');
  int a = 0, b = 0;
  if (dash == std::string_view::npos) {
    if (!number(text, a)) return false;
    b = a;
  } else if (!number(text.substr(0, dash), a) || !number(text.substr(dash + 1), b) || b < a) {
    return false;
  }
  // Written only once both ends have passed: "3-7" gives 3 and 7, "5" gives 5 and 5, "7-3" changes
  // nothing.
  first = a;
  last = b;
  return true;
}

void StoreStartLevel(const AppOptions& o) {
  if (o.level > 0) SceneController::StoreReachedLevel(o.level);
  if (o.bonus >= 0) LevelManager::StoreBonusLevelStart(o.bonus);
}

AppSession::AppSession(const AppOptions& options) {
  // Must come first: the log and save paths below are built from the data directory.
  if (!options.dataDir.empty()) Paths::SetDataDir(options.dataDir);
  Log::SetFile(Paths::InData("runshot.log"));
  std::string error;
  store_ = OpenSqliteStore(Paths::InData(kSaveFileName), &error);
  Prefs::SetStore(store_.get());
  qualityFromSave_ = SettingsPanel::ApplyStoredQuality();
  LocalServiceSet local = Services::InstallLocal(Paths::DataDir());
  local.analytics.ApplyRemoteOverrides(options.remote);
  // How the stand-in's videos end: none means no ad is ever loaded.
  local.ads.SetShowDuration(options.adSeconds);
  if (options.ads == "none") {
    local.ads.SetInterstitialReady(false);
    local.ads.SetRewardedVideoAvailable(false);
  } else {
    local.ads.SetOutcome(options.ads == "skip" ? AdOutcome::Skip
                         : options.ads == "fail" ? AdOutcome::Fail
                                                 : AdOutcome::Finish);
  }
  Log::Info(Settings::Current().MaskedSummary());
}

AppSession::~AppSession() {
  // Commits while the store is still attached. Prefs was given a raw pointer, so it is cleared
  // here, before store_ is destroyed after this body.
  Prefs::Commit();
  Services::Reset();
  Prefs::SetStore(nullptr);
  Log::SetFile("");
}

}  // namespace rs
