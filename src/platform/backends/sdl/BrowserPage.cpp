/*
 * Passes calls between the game and the page's script: outward through hooks on Module, where a
 * hook the page has not defined is skipped, and inward through runshot_status, which runs the
 * stored status function.
 */
#include "platform/backends/sdl/BrowserPage.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace rs::BrowserPage {
namespace {
std::function<std::string()>& StatusFunction() {
  static std::function<std::string()> f;
  return f;
}
}  // namespace

void SetStatus(std::function<std::string()> status) { StatusFunction() = std::move(status); }

#ifdef __EMSCRIPTEN__
// The folder the page's shell mounts before main (web/index.html).
std::string SaveDir() { return "/save"; }

void Started() {
  EM_ASM({
    if (Module.onGameStarted) Module.onGameStarted();
  });
}

void PersistSave() {
  EM_ASM({
    if (Module.persistSave) Module.persistSave();
  });
}
#else
std::string SaveDir() { return ""; }
void Started() {}
void PersistSave() {}
#endif

}  // namespace rs::BrowserPage

#ifdef __EMSCRIPTEN__
extern "C" EMSCRIPTEN_KEEPALIVE const char* runshot_status() {
  // Static, so the returned pointer stays valid until the next call replaces the text.
  static std::string text;
  auto& f = rs::BrowserPage::StatusFunction();
  text = f ? f() : std::string("{}");
  return text.c_str();
}
#endif
