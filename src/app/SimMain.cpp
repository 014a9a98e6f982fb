// runshot-sim: the headless game. Boots a scene like the app does, runs a script of
// commands (see SimScript.h) and then frames at a fixed 1/60 s, quits in order (the
// quit hooks write the play time, the save is committed) and prints one JSON
// summary line on stdout.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppSession.h"
#include "app/RunRecord.h"
#include "app/ServiceOverlays.h"
#include "app/SimScript.h"
#include "app/bot/BotRun.h"
#include "core/SceneController.h"
#include "platform/assets/SceneManager.h"
#include "platform/backends/local/LocalAnalytics.h"
#include "platform/core/Log.h"
#include "platform/render/DrawDeferred.h"
#include "platform/services/Services.h"
#include "platform/world/HeadlessDriver.h"
#include "platform/world/World.h"
#include "track/Breakable.h"

namespace {

const char* kUsage =
    "usage: runshot-sim [--data-dir DIR] [--seed N] [--remote key=value]... [--scene NAME] [--script FILE]\n"
    "                   [--frames N] [--size WxH] [--level N] [--bonus K] [--ads finish|skip|fail|none] [--ad-seconds S]\n"
    "                   [--record FILE] | --replay FILE [--data-dir DIR]\n"
    "Runs the game without a window and prints a JSON summary line.\n"
    "Without --script it runs 600 frames; with one, the script and then --frames N (default 0).\n"
    "--level N starts with the save's level counters as if the player had reached level N;\n"
    "--bonus K starts in the bonus level K (Levels/Bonus_K), as the bonus panel enters it.\n"
    "--record FILE writes the run's record (its start and every frame's input); --replay FILE plays\n"
    "a record again in DIR (new or empty) or a temporary directory and prints the same summary.\n"
    "--ads decides how every ad video ends (none: no ad is available); default finish after --ad-seconds 2.\n"
    "--bot [--levels A-B] plays the levels (default: the one the save opens on) like a player and prints\n"
    "a JSON line per level attempt and one of totals; exit 1 when a level is not won or a run does not end.\n";

// Exit status of a script that does not parse or whose command fails.
constexpr int kScriptFailed = 3;
// Exit status of a replay whose summary is not the recorded one.
constexpr int kReplayDiffers = 4;

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  rs::AppOptions options;
  std::string scriptFile;
  bool framesGiven = false;
  bool bot = false;
  rs::bot::BotOptions botOptions;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (args[i] == "--bot") {
      bot = true;
      continue;
    }
    if (args[i] == "--levels") {
      if (i + 1 >= args.size() ||
          !rs::ParseLevelRange(args[i + 1], rs::bot::kMostLevel, botOptions.firstLevel, botOptions.lastLevel)) {
        std::fprintf(stderr, "runshot-sim: --levels needs A-B, level numbers from 1 to %d, A at most B\n%s",
                     rs::bot::kMostLevel, kUsage);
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

  std::string optionsError;
  if (!options.replay.empty() && !scriptFile.empty()) optionsError = "--script cannot be given with --replay";
  if (botOptions.firstLevel > 0 && !bot) optionsError = "--levels goes with --bot";
  if (bot && !scriptFile.empty()) optionsError = "--bot plays by itself; it takes no --script";
  if (bot && !options.replay.empty()) optionsError = "--bot cannot be given with --replay (a replay plays the record)";
  // The bot's first level is the start --level gives, unless --level itself is given.
  if (bot && botOptions.firstLevel > 0 && options.level == 0) options.level = botOptions.firstLevel;
  if (!optionsError.empty() || !rs::CheckAppOptions(options, optionsError)) {
    std::fprintf(stderr, "runshot-sim: %s\n%s", optionsError.c_str(), kUsage);
    return 2;
  }
  // A replay reads its whole record first and starts where the recorded run started.
  std::optional<rs::RunReplayer> replayer;
  if (!options.replay.empty()) {
    std::string error;
    if (!replayer.emplace().Open(options.replay, options.dataDir, options, error)) {
      std::fprintf(stderr, "runshot-sim: %s\n", error.c_str());
      return 2;
    }
  }

  // The script is read and checked before anything runs, so that a typo costs no run.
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
  std::optional<rs::RunRecorder> recorder;
  rs::StartRecording(recorder, "runshot-sim", options, session.store());
  rs::StoreStartLevel(options);
  rs::World world;
  rs::DrawDeferred::SetNothingDraws(true);  // no window: particles age without flying
  world.random().Seed(options.seed);
  world.input().SetScreenSize(options.width, options.height);
  rs::HeadlessDriver driver(world);
  if (recorder) recorder->Attach(world);
  if (replayer) replayer->Attach(world, driver);
  rs::ServiceOverlays::Attach(world);

  if (!rs::SceneManager::LoadSceneNow(options.scene)) {
    std::fprintf(stderr, "runshot-sim: cannot load the scene '%s' (see the log above)\n", options.scene.c_str());
    return 1;
  }
  std::string error;
  bool scriptOk = true;
  int botStatus = 0;
  if (bot) {
    botOptions.takeVideos = options.ads == "finish";
    botOptions.videoSeconds = static_cast<float>(options.adSeconds);
    botStatus = rs::bot::BotRun(driver, botOptions).Run();
  } else if (replayer) {
    replayer->PlayAll();
  } else {
    scriptOk = script.Run(driver, error, [&recorder](std::string_view command) {
      if (recorder) recorder->NoteCommand(command);
    });
    if (scriptOk) driver.RunFrames(options.frames);
  }
  world.Quit();
  // A record holds the run's input and the game's summary at its end (none when the
  // script failed), so a replay of it can be checked against that summary.
  const std::string summaryLine = rs::RunSummaryLine(world);
  if (recorder) {
    std::string recordError;
    if (!recorder->Finish(options.record, scriptOk ? summaryLine : std::string(), recordError)) {
      std::fprintf(stderr, "runshot-sim: %s\n", recordError.c_str());
      return 1;
    }
  }
  // The bot printed its own lines.
  if (bot) return botStatus;
  if (!scriptOk) {
    std::fprintf(stderr, "runshot-sim: %s:%s\n", scriptFile.c_str(), error.c_str());
    return kScriptFailed;
  }

  std::printf("%s\n", summaryLine.c_str());
  if (replayer) {
    if (!replayer->problems().empty()) std::fprintf(stderr, "runshot-sim: %s", replayer->problems().c_str());
    if (replayer->Differs(summaryLine)) {
      std::fprintf(stderr, "runshot-sim: the replay went another way; the recorded summary was\n%s\n",
                   replayer->recordedSummary().c_str());
      return kReplayDiffers;
    }
  }
  return 0;
}
