// runshot-sim: the headless game. Boots a scene, runs frames at a fixed 1/60 s and
// prints one JSON summary line on stdout.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppSession.h"
#include "platform/HeadlessDriver.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/Services.h"
#include "platform/World.h"
#include "platform/backends/local/LocalAnalytics.h"

namespace {

const char* kUsage =
    "usage: runshot-sim [--data-dir DIR] [--seed N] [--remote key=value]... [--scene NAME] [--frames N]\n"
    "                   [--size WxH]\n"
    "Runs the game without a window and prints a JSON summary line.\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  rs::AppOptions options;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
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

  rs::AppSession session(options);
  rs::World world;
  world.random().Seed(options.seed);
  world.input().SetScreenSize(options.width, options.height);
  rs::HeadlessDriver driver(world);

  if (!rs::SceneManager::LoadSceneNow(options.scene)) {
    std::fprintf(stderr, "runshot-sim: cannot load the scene '%s' (see the log above)\n", options.scene.c_str());
    return 1;
  }
  driver.RunFrames(options.frames);
  world.Quit();

  nlohmann::ordered_json summary;
  summary["scene"] = rs::SceneManager::ActiveSceneName();
  summary["frames"] = world.clock().frameCount;
  // Frame times are floats: round away the drift of summing 1/60 s steps.
  summary["seconds"] = std::round(world.clock().time * 1e3) / 1e3;
  summary["objects"] = world.objectCount();
  auto* analytics = dynamic_cast<rs::LocalAnalytics*>(&rs::Services::Analytics());
  summary["analyticsRecords"] = analytics ? analytics->RecordCount() : 0;
  std::printf("%s\n", summary.dump().c_str());
  return 0;
}
