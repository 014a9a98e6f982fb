// runshot-sim: the headless game. Boots a scene like the app does, runs a script of
// commands (see SimScript.h) and then frames at a fixed 1/60 s, quits in order (the
// quit hooks write the play time, the save is committed) and prints one JSON
// summary line on stdout.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppSession.h"
#include "app/ServiceOverlays.h"
#include "app/SimScript.h"
#include "app/bot/BotRun.h"
#include "core/SceneController.h"
#include "platform/assets/SceneManager.h"
#include "platform/backends/local/LocalAnalytics.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"
#include "platform/world/HeadlessDriver.h"
#include "platform/world/World.h"
#include "track/Breakable.h"

namespace {

const char* kUsage =
    "usage: runshot-sim [--data-dir DIR] [--seed N] [--remote key=value]... [--scene NAME] [--script FILE]\n"
    "                   [--frames N] [--size WxH] [--level N] [--ads finish|skip|fail|none] [--ad-seconds S]\n"
    "Runs the game without a window and prints a JSON summary line.\n"
    "Without --script it runs 600 frames; with one, the script and then --frames N (default 0).\n"
    "--level N starts with the save's level counters as if the player had reached level N.\n"
    "--ads decides how every ad video ends (none: no ad is available); default finish after --ad-seconds 2.\n"
    "--bot [--levels A-B] plays the levels (default: the one the save opens on) like a player and prints\n"
    "a JSON line per level attempt and one of totals; exit 1 when a level is not won or a run does not end.\n";

bool ParseLevel(const std::string& text, int32_t& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= 1 && out <= 1000000;
}

// Exit status of a script that does not parse or whose command fails.
constexpr int kScriptFailed = 3;

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  rs::AppOptions options;
  std::string scriptFile;
  bool framesGiven = false;
  int32_t reachedLevel = 0;
  bool bot = false;
  rs::bot::BotOptions botOptions;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (args[i] == "--level") {
      if (i + 1 >= args.size() || !ParseLevel(args[i + 1], reachedLevel)) {
        std::fprintf(stderr, "runshot-sim: --level needs a level number from 1 to 1000000\n%s", kUsage);
        return 2;
      }
      ++i;
      continue;
    }
    if (args[i] == "--bot") {
      bot = true;
      continue;
    }
    if (args[i] == "--levels") {
      if (i + 1 >= args.size() || !rs::bot::ParseLevelRange(args[i + 1], botOptions)) {
        std::fprintf(stderr, "runshot-sim: --levels needs A-B, level numbers from 1 to 1000000, A at most B\n%s",
                     kUsage);
        return 2;
      }
      ++i;
      continue;
    }
    if (args[i] == "--script") {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "runshot-sim: --script needs a value\n%s", kUsage);
        return 2;
      }
      scriptFile = args[++i];
      continue;
    }
    framesGiven = framesGiven || args[i] == "--frames";
    bool known = false;
    std::string error;
    if (!rs::ParseAppFlag(args, i, options, known, error)) {
      std::fprintf(stderr, "runshot-sim: %s\n%s", error.c_str(), kUsage);
      return 2;
    }
    if (!known) {
      std::fprintf(stderr, "runshot-sim: unknown argument '%s'\n%s", args[i].c_str(), kUsage);
      return 2;
    }
  }

  // The script is read and checked before anything runs, so that a typo costs no run.
  if (botOptions.firstLevel > 0 && !bot) {
    std::fprintf(stderr, "runshot-sim: --levels goes with --bot\n%s", kUsage);
    return 2;
  }
  if (bot && !scriptFile.empty()) {
    std::fprintf(stderr, "runshot-sim: --bot plays by itself; it takes no --script\n%s", kUsage);
    return 2;
  }
  rs::SimScript script;
  if (!scriptFile.empty()) {
    std::string error;
    if (const auto read = script.ParseFile(scriptFile, error); read != rs::SimScript::FileResult::Ok) {
      std::fprintf(stderr, "runshot-sim: %s\n", error.c_str());
      return read == rs::SimScript::FileResult::CannotRead ? 2 : kScriptFailed;
    }
    if (!framesGiven) options.frames = 0;
  }

  rs::AppSession session(options);
  if (reachedLevel > 0) rs::SceneController::StoreReachedLevel(reachedLevel);
  else if (botOptions.firstLevel > 0) rs::SceneController::StoreReachedLevel(botOptions.firstLevel);
  rs::World world;
  world.random().Seed(options.seed);
  world.input().SetScreenSize(options.width, options.height);
  rs::HeadlessDriver driver(world);
  rs::ServiceOverlays::Attach(world);

  if (!rs::SceneManager::LoadSceneNow(options.scene)) {
    std::fprintf(stderr, "runshot-sim: cannot load the scene '%s' (see the log above)\n", options.scene.c_str());
    return 1;
  }
  if (bot) {
    botOptions.takeVideos = options.ads == "finish";
    botOptions.videoSeconds = static_cast<float>(options.adSeconds);
    const int status = rs::bot::BotRun(driver, botOptions).Run();
    world.Quit();
    return status;
  }
  std::string error;
  const bool scriptOk = script.Run(driver, error);
  if (scriptOk) driver.RunFrames(options.frames);
  world.Quit();
  if (!scriptOk) {
    std::fprintf(stderr, "runshot-sim: %s:%s\n", scriptFile.c_str(), error.c_str());
    return kScriptFailed;
  }

  nlohmann::ordered_json summary;
  summary["scene"] = rs::SceneManager::ActiveSceneName();
  const rs::Json game = rs::SimScript::GameSummary();
  for (auto it = game.begin(); it != game.end(); ++it) summary[it.key()] = *it;
  summary["frames"] = world.clock().frameCount;
  // Frame times are floats: round away the drift of summing 1/60 s steps.
  summary["seconds"] = std::round(world.clock().time * 1e3) / 1e3;
  summary["objects"] = world.objectCount();
  auto* analytics = dynamic_cast<rs::LocalAnalytics*>(&rs::Services::Analytics());
  summary["analyticsRecords"] = analytics ? analytics->RecordCount() : 0;
  summary["targetsBroken"] = rs::Breakable::BrokenCount();
  std::printf("%s\n", summary.dump().c_str());
  return 0;
}
