// The window program end to end, under a virtual X display: a screenshot of the
// demo scene has the window's size and a real picture in it; without a display
// the program says so and exits 3, the code ./play falls back on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include <dlfcn.h>
#include <png.h>

#include "support/ProgramRun.h"
#include "support/ScratchDir.h"

namespace {

#ifdef RUNSHOT_WINDOW_EXE

using rs::test::ProgramRun;

// Runs a command with its standard error folded into the output.
ProgramRun Shell(const std::string& cmd) { return rs::test::RunProgram(cmd + " 2>&1"); }

bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// Reads a PNG as RGBA through the system's libpng (the program that wrote it links
// it; the tests do not, so it is opened here).
bool ReadPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba, std::string& why) {
  void* lib = dlopen("libpng16.so.16", RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    why = "libpng16.so.16 cannot be opened";
    return false;
  }
  auto begin =
      reinterpret_cast<decltype(&png_image_begin_read_from_file)>(dlsym(lib, "png_image_begin_read_from_file"));
  auto finish = reinterpret_cast<decltype(&png_image_finish_read)>(dlsym(lib, "png_image_finish_read"));
  auto release = reinterpret_cast<decltype(&png_image_free)>(dlsym(lib, "png_image_free"));
  if (!begin || !finish || !release) {
    why = "libpng lacks the simplified reading functions";
    return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  bool ok = begin(&image, path.c_str()) != 0;
  if (ok) {
    image.format = PNG_FORMAT_RGBA;
    width = int(image.width);
    height = int(image.height);
    rgba.resize(PNG_IMAGE_SIZE(image));
    ok = finish(&image, nullptr, rgba.data(), 0, nullptr) != 0;
  }
  if (!ok) why = image.message;
  release(&image);
  return ok;
}

// The window program under Xvfb, as a shell command to append arguments to. Under the
// sanitizers, the GL driver's and D-Bus's own allocations that outlive the program are
// not the program's leaks.
std::string WindowUnderXvfb() {
  return "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" xvfb-run -a -s \"-screen 0 1280x1024x24\" " +
         std::string(RUNSHOT_WINDOW_EXE);
}

// Runs the window program under Xvfb with `arguments` and reads its screenshot.
::testing::AssertionResult TakeScreenshot(const std::string& arguments, int& width, int& height,
                                          std::vector<uint8_t>& rgba) {
  rs::test::ScratchDir dir;
  const std::string png = dir.In("shot.png");
  ProgramRun r = Shell(WindowUnderXvfb() + " --data-dir " + dir.Path() + " --screenshot " + png + " " + arguments);
  if (r.status != 0) return ::testing::AssertionFailure() << "exit " << r.status << ": " << r.out;
  std::string why;
  if (!ReadPng(png, width, height, rgba, why)) return ::testing::AssertionFailure() << why;
  return ::testing::AssertionSuccess();
}

TEST(WindowProgram, ScreenshotOfTheDemoSceneIsAFullPicture) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it): no window to test";
  int w = 0, h = 0;
  std::vector<uint8_t> pixels;
  ASSERT_TRUE(TakeScreenshot("--frames 30 --scene Demo --size 540x960", w, h, pixels));
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  std::unordered_set<uint32_t> colours;
  for (size_t i = 0; i + 3 < pixels.size(); i += 4)
    colours.insert(uint32_t(pixels[i]) | uint32_t(pixels[i + 1]) << 8 | uint32_t(pixels[i + 2]) << 16);
  EXPECT_GT(colours.size(), 1000u) << "a lit scene with widgets, not a flat fill";
  // The top rows are sky: blue above red.
  const uint8_t* top = &pixels[(size_t(10) * size_t(w) + size_t(w) / 2) * 4];
  EXPECT_GT(top[2], top[0]) << "sky at the top";
}

TEST(WindowProgram, TheTrackPreviewDrawsItsMergedTrackAndItsSprites) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it): no window to test";
  int w = 0, h = 0;
  std::vector<uint8_t> pixels;
  ASSERT_TRUE(TakeScreenshot("--frames 10 --scene TrackPreview --size 360x640", w, h, pixels));
  ASSERT_EQ(w, 360);
  // The coins: unlit gold that no lit surface of the scene comes near.
  int gold = 0;
  for (size_t i = 0; i + 3 < pixels.size(); i += 4)
    gold += pixels[i] > 200 && pixels[i + 1] > 110 && pixels[i + 1] < 190 && pixels[i + 2] < 40;
  EXPECT_GT(gold, 300) << "the coin sprites are drawn";
  // Near the bottom the merged road fills the picture: grey, not sky blue.
  const uint8_t* road = &pixels[(size_t(600) * size_t(w) + size_t(w) / 2) * 4];
  EXPECT_GT(road[0], 120);
  EXPECT_LT(std::abs(int(road[0]) - int(road[2])), 30) << "grey road, not sky";
}

TEST(WindowProgram, ARewardedVideoCoversTheGameWithItsCountdownAndCloseButton) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it): no window to test";
  rs::test::ScratchDir dir;
  const std::string script = dir.In("video.txt");
  std::FILE* f = std::fopen(script.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("frames 5\ncall rewarded\nframes 30\n", f);
  std::fclose(f);
  int w = 0, h = 0;
  std::vector<uint8_t> pixels;
  ASSERT_TRUE(TakeScreenshot("--scene Game --size 360x640 --frames 1 --ad-seconds 5 --script " + script, w, h, pixels));
  ASSERT_EQ(w, 360);
  auto at = [&](int x, int yFromTop) { return &pixels[(size_t(yFromTop) * size_t(w) + size_t(x)) * 4]; };
  // The panel: near black over the whole game, with the countdown's gold digits in it.
  const uint8_t* panel = at(20, 320);
  EXPECT_LT(panel[0] + panel[1] + panel[2], 60) << "the dark panel covers the game";
  int gold = 0;
  for (size_t i = 0; i + 3 < pixels.size(); i += 4)
    gold += pixels[i] > 200 && pixels[i + 1] > 150 && pixels[i + 2] < 100;
  EXPECT_GT(gold, 200) << "the countdown is drawn";
  // The close button: a grey key at the top right.
  const uint8_t* close = at(w - 30, 30);
  EXPECT_GT(close[0], 45);
  EXPECT_LT(std::abs(int(close[0]) - int(close[2])), 25) << "grey, not the panel";
}

// The levels' contact sheet: a tile per level in a row (the label band over the
// track's columns), each with a picture in its first column.
TEST(WindowProgram, TheOverviewHasATileWithAPictureForEachLevel) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs it): no window to test";
  rs::test::ScratchDir dir;
  const std::string png = dir.In("levels.png");
  ProgramRun r = Shell(WindowUnderXvfb() + " --data-dir " + dir.Path() + " --overview " + png + " --levels 1-3");
  ASSERT_EQ(r.status, 0) << r.out;
  int w = 0, h = 0;
  std::vector<uint8_t> pixels;
  std::string why;
  ASSERT_TRUE(ReadPng(png, w, h, pixels, why)) << why;
  // Padding 6, label 22, columns 96 × 480 two apart.
  constexpr int kPad = 6, kLabel = 22, kColumnW = 96, kColumnH = 480;
  EXPECT_EQ(h, kPad + kLabel + kColumnH + kPad);
  const int tileW = (w - kPad) / 3 - kPad;
  const int columns = (tileW + 2) / (kColumnW + 2);
  ASSERT_GE(columns, 1);
  ASSERT_EQ(w, kPad + 3 * (kPad + columns * kColumnW + (columns - 1) * 2)) << "three tiles of whole columns";
  for (int tile = 0; tile < 3; ++tile) {
    const int x0 = kPad + tile * (tileW + kPad), y0 = kPad + kLabel;
    std::unordered_set<uint32_t> colours;
    for (int y = y0; y < y0 + kColumnH; ++y)
      for (int x = x0; x < x0 + kColumnW; ++x) {
        const uint8_t* p = &pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
        colours.insert(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16);
      }
    EXPECT_GT(colours.size(), 50u) << "level " << tile + 1 << ": a drawn track, not a flat fill";
    int label = 0;
    for (int y = kPad; y < y0; ++y)
      for (int x = x0; x < x0 + 40; ++x) label += pixels[(size_t(y) * size_t(w) + size_t(x)) * 4] > 200;
    EXPECT_GT(label, 20) << "level " << tile + 1 << ": its number is written";
  }
}

TEST(WindowProgram, WithoutADisplayItSaysSoAndExits3) {
  rs::test::ScratchDir dir;
  ProgramRun r = Shell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(RUNSHOT_WINDOW_EXE) +
                " --data-dir " + dir.Path() + " --frames 1");
  EXPECT_EQ(r.status, 3) << r.out;
  EXPECT_NE(r.out.find("no display available"), std::string::npos) << r.out;
}

TEST(WindowProgram, RefusesBadFlags) {
  for (const char* args : {"--quality 7", "--bench-frames x", "--screenshot", "--bogus", "--overview",
                           "--levels 2-5", "--overview a.png --levels 0-3", "--overview a.png --levels 5-2",
                           "--overview a.png --levels 81", "--overview a.png --levels 1-x"}) {
    ProgramRun r = Shell(std::string(RUNSHOT_WINDOW_EXE) + " " + args);
    EXPECT_EQ(r.status, 2) << args << ": " << r.out;
  }
}

#else

TEST(WindowProgram, NotBuilt) { GTEST_SKIP() << "the window program is not part of this build"; }

#endif

}  // namespace
