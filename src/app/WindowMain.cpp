// runshot: the game in a window. SDL2 for the window, input and sound, OpenGL
// for drawing. The mouse is touch 0. With no display it says so and exits 3, so
// that ./play can fall back to the headless program.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <nlohmann/json.hpp>

#include "app/AppSession.h"
#include "app/RunRecord.h"
#include "app/LevelOverview.h"
#include "app/ServiceOverlays.h"
#include "app/SimScript.h"
#include "app/demo/DemoDirector.h"
#include "platform/assets/SceneManager.h"
#include "platform/backends/gl/GlFunctions.h"
#include "platform/backends/gl/GlRenderer.h"
#include "platform/backends/gl/PngWriter.h"
#include "platform/backends/sdl/BrowserPage.h"
#include "platform/backends/sdl/SdlAudio.h"
#include "platform/backends/sdl/SdlInput.h"
#include "platform/backends/sdl/SdlWindow.h"
#include "platform/core/Log.h"
#include "platform/core/MainLoop.h"
#include "platform/render/QualitySettings.h"
#include "platform/store/Prefs.h"
#include "platform/world/HeadlessDriver.h"
#include "platform/world/World.h"

namespace {

constexpr int kNoDisplayExit = 3;
// Exit status of a replay whose summary is not the recorded one (as runshot-sim's).
constexpr int kReplayDiffers = 4;

const char* kUsage =
    "usage: runshot [--data-dir DIR] [--seed N] [--remote key=value]... [--scene NAME] [--size WxH]\n"
    "               [--frames N] [--screenshot FILE.png] [--bench-frames N] [--stickmen N] [--widgets N]\n"
    "               [--quality 1|2|3] [--script FILE] [--ads finish|skip|fail|none] [--ad-seconds S]\n"
    "               [--level N] [--bonus K] [--record FILE] | --replay FILE [--data-dir DIR]\n"
    "               [--overview FILE.png [--levels A-B]]\n"
    "Plays the game in a window; the mouse is your finger. Starts on the splash screen\n"
    "(then the loading bar and the game) unless --scene names another scene.\n"
    "  --frames N           quit after N frames\n"
    "  --screenshot FILE    after --frames frames (default 30), save the window as a PNG and quit\n"
    "  --bench-frames N     time N frames (after a warm-up) and print frame-time percentiles\n"
    "  --stickmen N         the demo scene's crowd size\n"
    "  --widgets N          at least N widgets in the demo scene's panel\n"
    "  --quality L          display quality 1 (Low), 2 (Medium) or 3 (High)\n"
    "  --script FILE        first play a runshot-sim script (scripted touches, fixed frames)\n"
    "  --ads OUTCOME        how every stand-in ad video ends: finish (default), skip, fail, none (no ads)\n"
    "  --ad-seconds S       how long a stand-in ad video stays on screen (default 2)\n"
    "  --level N            start as if the player had reached level N\n"
    "  --bonus K            start in the bonus level K (Levels/Bonus_K)\n"
    "  --record FILE        write the run's record at the end (and print its summary line);\n"
    "                       runshot-sim --replay FILE plays it again headless\n"
    "  --replay FILE        watch a recorded run (in DIR, new or empty, or a temporary directory);\n"
    "                       exits 4 when it ends another way than the recorded run\n"
    "  --overview FILE      draw the levels (--levels A-B, default every level) from above on one sheet and quit\n"
    "Exits with 3 when there is no display to open a window on.\n";

// The window opens on the splash screen, as the app does on a phone: splash, then the
// loading bar, then the game scene. --scene NAME starts elsewhere (--scene Game skips both).
rs::AppOptions WindowAppDefaults() {
  rs::AppOptions o;
  o.scene = "Splash";
  return o;
}

struct WindowOptions {
  rs::AppOptions app = WindowAppDefaults();
  bool framesGiven = false;
  std::string screenshot;
  std::string script;
  int benchFrames = 0;
  int stickmen = -1;
  int widgets = -1;
  int quality = 0;
  rs::LevelOverviewOptions overview;
};

bool ParseInt(const std::string& s, int& out) {
  try {
    size_t used = 0;
    long v = std::stol(s, &used);
    if (used != s.size() || v < 0 || v > 1000000) return false;
    out = int(v);
    return true;
  } catch (...) {
    return false;
  }
}

// 0: parsed; otherwise the exit code (help: 0 after printing, errors: 2).
int Parse(const std::vector<std::string>& args, WindowOptions& o, bool& help) {
  o.app.width = 540;
  o.app.height = 960;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      help = true;
      return 0;
    }
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "runshot: %s needs a value\n%s", a.c_str(), kUsage);
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    // The window's own flags count as given, as the shared ones do (a replay takes none).
    if (a == "--screenshot" || a == "--script") {
      o.app.given.push_back(a);
      if (!value(a == "--script" ? o.script : o.screenshot)) return 2;
      continue;
    }
    if (a == "--bench-frames" || a == "--stickmen" || a == "--widgets" || a == "--quality") {
      o.app.given.push_back(a);
      if (!value(v)) return 2;
      int n = 0;
      bool ok = ParseInt(v, n);
      if (a == "--quality") ok = ok && n >= rs::QualitySettings::kLowest && n <= rs::QualitySettings::kHighest;
      if (!ok) {
        std::fprintf(stderr, "runshot: %s got '%s'\n%s", a.c_str(), v.c_str(), kUsage);
        return 2;
      }
      (a == "--bench-frames" ? o.benchFrames
       : a == "--stickmen"   ? o.stickmen
       : a == "--widgets"    ? o.widgets
                             : o.quality) = n;
      continue;
    }
    if (a == "--frames") o.framesGiven = true;
    bool known = false;
    std::string error;
    if (!rs::LevelOverview::ParseFlag(args, i, o.overview, known, error)) {
      std::fprintf(stderr, "runshot: %s\n%s", error.c_str(), kUsage);
      return 2;
    }
    if (known) {
      o.app.given.push_back(a);
      continue;
    }
    if (!rs::ParseAppFlag(args, i, o.app, known, error)) {
      std::fprintf(stderr, "runshot: %s\n%s", error.c_str(), kUsage);
      return 2;
    }
    if (!known) {
      std::fprintf(stderr, "runshot: unknown argument '%s'\n%s", a.c_str(), kUsage);
      return 2;
    }
  }
  if (!o.screenshot.empty() && !o.framesGiven) o.app.frames = 30;
  std::string error;
  if (!rs::CheckAppOptions(o.app, error)) {
    std::fprintf(stderr, "runshot: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (!o.app.record.empty() && rs::DemoDirector::IsDemoScene(o.app.scene)) {
    // The director and its --stickmen and --widgets are the window's alone.
    std::fprintf(stderr,
                 "runshot: --record cannot record the demo scene '%s': its director runs in the window only, so "
                 "runshot-sim could not replay it\n%s",
                 o.app.scene.c_str(), kUsage);
    return 2;
  }
  if (o.overview.levelsGiven && o.overview.out.empty()) {
    std::fprintf(stderr, "runshot: --levels goes with --overview\n%s", kUsage);
    return 2;
  }
  if (!o.overview.out.empty()) {
    // The overview draws in its own scene, one tile column at a time.
    o.app.scene = rs::LevelOverview::kScene;
    o.app.width = rs::LevelOverview::kColumnWidth;
    o.app.height = rs::LevelOverview::kColumnHeight;
    if (o.quality == 0) o.quality = rs::QualitySettings::kHighest;
  }
  return 0;
}

double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t i = size_t(std::min<double>(double(v.size() - 1), p * double(v.size() - 1) + 0.5));
  return v[i];
}

// Everything a running window needs, on the heap: in a browser the frames run after
// main has returned (see RunMainLoop).
struct WindowGame {
  WindowOptions options;
  rs::SimScript script;
  rs::SdlWindow window;
  std::optional<rs::AppSession> session;
  rs::GlRenderer renderer;
  std::optional<rs::World> world;
  std::optional<rs::SdlInput> input;
  std::optional<rs::RunReplayer> replayer;
  std::optional<rs::HeadlessDriver> replayDriver;
  std::optional<rs::RunRecorder> recorder;
  int exitCode = 0;
  int dw = 0, dh = 0;
  bool fixedStep = false;
  int warmUp = 0, lastFrame = -1, frame = 0;
  std::vector<double> frameMs, updateMs, prepareMs, submitMs, gpuMs;
  using Clock = std::chrono::steady_clock;
  Clock::time_point last;

  // 0: the window is open and the scene loaded; otherwise the exit code.
  int Start();
  // One frame; false when the game is over.
  bool Frame();
  // After the last frame: the benchmark figures; the exit code.
  int Finish();
};

int WindowGame::Start() {
  rs::KeepFreedMemory();
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  auto noDisplay = [this](const char* why) {
    std::fprintf(stderr, "runshot: no display available (%s)\n", why);
    // ./play replays headless instead, in the same data directory.
    if (replayer) replayer->ClearDataDir();
    return kNoDisplayExit;
  };
  if (SDL_Init(SDL_INIT_EVENTS) != 0) return noDisplay(SDL_GetError());
  std::string why;
  if (window.Open("Runshot", options.app.width, options.app.height, why) != rs::SdlWindow::OpenResult::Ok)
    return noDisplay(why.c_str());

  session.emplace(options.app);
  rs::InstallSdlAudio();
  if (!renderer.Init(why)) {
    std::fprintf(stderr, "runshot: no display available (the renderer cannot start: %s)\n", why.c_str());
    exitCode = kNoDisplayExit;
  }
  if (options.quality > 0) {
    rs::QualitySettings::SetQualityLevel(options.quality);
  } else if (exitCode == 0 && !session->qualityFromSave() && renderer.softwareDevice() && options.screenshot.empty()) {
    // A CPU rasteriser cannot afford the top level's multisampling at 60 fps
    // (screenshots, which need no speed, keep the top level). A quality the player
    // chose and the save holds stays.
    rs::QualitySettings::SetQualityLevel(2);
    rs::Log::Info("Renderer: " + renderer.deviceName() + " draws on the CPU; starting at quality Medium");
  }
  rs::StartRecording(recorder, "runshot", options.app, session->store());
  rs::StoreStartLevel(options.app);
  if (options.stickmen >= 0) rs::DemoDirector::SetCrowdSize(options.stickmen);
  if (options.widgets >= 0) rs::DemoDirector::SetWidgetCount(options.widgets);

  world.emplace();
  world->random().Seed(options.app.seed);
  input.emplace(window.handle());
  world->SetInputSource(&*input);
  world->SetRenderer(&renderer);
  window.DrawableSize(dw, dh);
  world->input().SetScreenSize(dw, dh);
  renderer.SetScreenSize(dw, dh);
  if (recorder) recorder->Attach(*world);
  if (replayer) {
    // The recorded input and frame times drive the world; the mouse only watches.
    replayDriver.emplace(*world);
    replayer->Attach(*world, *replayDriver);
  }

  rs::ServiceOverlays::Attach(*world);
  rs::DemoDirector::AttachOnLoad();
  if (exitCode == 0 && !rs::SceneManager::LoadSceneNow(options.app.scene)) {
    std::fprintf(stderr, "runshot: cannot load the scene '%s' (see the log above)\n", options.app.scene.c_str());
    exitCode = 1;
  }

  if (exitCode == 0 && script.size() > 0) {
    // The script's touches replace the mouse while it runs; its frames are drawn.
    rs::HeadlessDriver driver(*world);
    std::string error;
    if (!script.Run(driver, error, [this](std::string_view command) {
          if (recorder) recorder->NoteCommand(command);
        })) {
      std::fprintf(stderr, "runshot: %s:%s\n", options.script.c_str(), error.c_str());
      exitCode = 1;
    }
  }
  if (!replayer) world->SetInputSource(&*input);
  if (exitCode == 0 && !options.overview.out.empty()) {
    exitCode = rs::LevelOverview::Take(*world, options.overview, [this](std::vector<uint8_t>& rgba, int& w, int& h) {
      world->Frame(1.0f / 60.0f);
      bool ok = renderer.ReadScreen(rgba, w, h);
      window.Swap();
      return ok;
    });
    options.framesGiven = true;
    options.app.frames = 0;
  }

  // Tests, screenshots and benchmarks step a fixed 1/60 s so their runs repeat.
  fixedStep = !options.screenshot.empty() || options.benchFrames > 0;
  warmUp = options.benchFrames > 0 ? 60 : 0;
  lastFrame = options.benchFrames > 0 ? warmUp + options.benchFrames
              : (!options.screenshot.empty() || options.framesGiven) ? options.app.frames
                                                                      : -1;
  for (auto* v : {&frameMs, &updateMs, &prepareMs, &submitMs, &gpuMs})
    v->reserve(size_t(std::max(0, options.benchFrames)));
  last = Clock::now();
  return exitCode;
}

bool WindowGame::Frame() {
  if (lastFrame >= 0 && frame >= lastFrame) return false;
  SDL_Event e;
  bool quit = false;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) quit = true;
    else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) quit = true;
    else if (replayer) continue;  // a replay plays the recorded input only
    else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input->CancelAll();
    else input->Handle(e);
  }
  if (quit) return false;
  window.DrawableSize(dw, dh);
  if (!replayer) world->input().SetScreenSize(dw, dh);
  renderer.SetScreenSize(dw, dh);

  auto start = Clock::now();
  float seconds = fixedStep ? 1.0f / 60.0f : std::chrono::duration<float>(start - last).count();
  last = start;
  if (replayer) {
    if (!replayer->PlayFrame()) return false;
  } else {
    world->Frame(seconds);
  }
  if (options.benchFrames > 0) {
    auto submitted = Clock::now();
    rs::gl::Finish();
    if (frame >= warmUp) {
      auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
      const rs::GlRenderer::Stats& s = renderer.stats();
      frameMs.push_back(ms(start, Clock::now()));
      gpuMs.push_back(ms(submitted, Clock::now()));
      prepareMs.push_back(s.prepareMs);
      submitMs.push_back(s.submitMs);
      updateMs.push_back(ms(start, submitted) - s.prepareMs - s.submitMs);
    }
  }
  if (world->quitRequested()) quit = true;
  bool lastOne = lastFrame >= 0 && frame + 1 == lastFrame;
  if (lastOne && !options.screenshot.empty()) {
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    std::string error;
    if (!renderer.ReadScreen(pixels, w, h) || !rs::PngWriter::Write(options.screenshot, w, h, pixels, error)) {
      std::fprintf(stderr, "runshot: cannot save the screenshot %s: %s\n", options.screenshot.c_str(),
                   error.empty() ? "cannot read the window" : error.c_str());
      exitCode = 1;
    } else {
      std::printf("runshot: saved %s (%dx%d)\n", options.screenshot.c_str(), w, h);
    }
  }
  window.Swap();
  if (frame == 0) rs::BrowserPage::Started();
  ++frame;
  if (!fixedStep && !rs::MainLoopReturnsEarly()) {
    // Pace to the target frame rate when the display does not (no vsync, or a faster
    // screen). A page is paced by the browser's animation frames.
    int fps = world->clock().targetFrameRate > 0 ? world->clock().targetFrameRate : 60;
    auto due = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    if (Clock::now() < due) std::this_thread::sleep_until(due);
  }
  return !quit;
}

int WindowGame::Finish() {
  world->Quit();
  rs::BrowserPage::PersistSave();
  if (recorder || replayer) {
    // The line runshot-sim prints at the end of the same run.
    const std::string summary = rs::RunSummaryLine(*world);
    std::printf("%s\n", summary.c_str());
    std::fflush(stdout);
    std::string error;
    if (recorder && !recorder->Finish(options.app.record, summary, error)) {
      std::fprintf(stderr, "runshot: %s\n", error.c_str());
      exitCode = 1;
    }
    if (replayer && !replayer->problems().empty()) std::fprintf(stderr, "runshot: %s", replayer->problems().c_str());
    // A replay closed before its end is not compared.
    if (replayer && replayer->finished() && replayer->Differs(summary)) {
      std::fprintf(stderr, "runshot: the replay went another way; the recorded summary was\n%s\n",
                   replayer->recordedSummary().c_str());
      if (exitCode == 0) exitCode = kReplayDiffers;
    }
  }

  if (options.benchFrames > 0) {
    const rs::GlRenderer::Stats& s = renderer.stats();
    double sum = 0;
    for (double ms : frameMs) sum += ms;
    std::printf("runshot bench: scene %s, %dx%d window, %dx%d scene, quality %s, %zu frames\n",
                options.app.scene.c_str(), dw, dh, s.sceneWidth, s.sceneHeight,
                std::string(rs::QualitySettings::Name(rs::QualitySettings::GetQualityLevel())).c_str(),
                frameMs.size());
    std::printf("frame ms: p50 %.2f  p99 %.2f  mean %.2f  max %.2f\n", Percentile(frameMs, 0.5),
                Percentile(frameMs, 0.99), frameMs.empty() ? 0.0 : sum / double(frameMs.size()),
                Percentile(frameMs, 1.0));
    std::printf("  of which p50: game %.2f, render prepare %.2f, draw calls %.2f, waiting for the GPU %.2f\n",
                Percentile(updateMs, 0.5), Percentile(prepareMs, 0.5), Percentile(submitMs, 0.5),
                Percentile(gpuMs, 0.5));
    std::printf("last frame: %d objects drawn, %d particles, %d draw calls, %lld triangles\n", s.objects, s.particles,
                s.drawCalls, static_cast<long long>(s.triangles));
    std::fflush(stdout);
  }
  return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto game = std::make_unique<WindowGame>();
  // In a browser page the save lives where the page keeps it (a --data-dir still wins).
  game->options.app.dataDir = rs::BrowserPage::SaveDir();
  bool help = false;
  if (int code = Parse(args, game->options, help)) return code;
  if (help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // Read and checked before the window opens, so that a typo costs no start-up; the
  // window opens at the recorded screen's size.
  if (rs::AppOptions& app = game->options.app; !app.replay.empty()) {
    std::string error;
    if (!game->replayer.emplace().Open(app.replay, app.dataDir, app, error)) {
      std::fprintf(stderr, "runshot: %s\n", error.c_str());
      return 2;
    }
  }
  if (!game->options.script.empty()) {
    std::string error;
    if (game->script.ParseFile(game->options.script, error) != rs::SimScript::FileResult::Ok) {
      std::fprintf(stderr, "runshot: %s\n", error.c_str());
      return 2;
    }
  }

  if (int code = game->Start()) {
    if (game->world) game->Finish();
    game.reset();
    SDL_Quit();
    return code;
  }
  rs::BrowserPage::SetStatus([g = game.get()] {
    nlohmann::ordered_json status;
    status["scene"] = rs::SceneManager::ActiveSceneName();
    const rs::Json summary = rs::SimScript::GameSummary();
    for (auto it = summary.begin(); it != summary.end(); ++it) status[it.key()] = *it;
    status["frames"] = g->frame;
    status["drawable"] = {g->dw, g->dh};
    status["audioState"] = rs::Prefs::GetInt("AudioState", 1);
    return status.dump();
  });
  // The frames and the end share the game; the end deletes it, before SDL goes (the
  // renderer frees its GL objects while the context is there).
  static int exitCode = 0;
  WindowGame* running = game.release();
  rs::RunMainLoop([running] { return running->Frame(); },
                  [running] {
                    exitCode = running->Finish();
                    rs::BrowserPage::SetStatus(nullptr);
                    delete running;
                    SDL_Quit();
                  });
  return exitCode;
}
