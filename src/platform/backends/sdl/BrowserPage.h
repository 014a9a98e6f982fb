#pragma once
// What the window program says to, and asks of, the web page it runs in. Off the
// web these do nothing and ask for nothing, so the program calls them everywhere.
//   - The save lives in a folder the page mounts on the browser's IndexedDB before
//     the game starts, and copies back there while the game runs.
//   - The page's script can ask what the game is doing: Module.runshotStatus()
//     returns the JSON text of the status function given here.
//   - Started() tells the page that the first frame is drawn (the loading bar goes).
#include <functional>
#include <string>

namespace rs::BrowserPage {

/// The save folder the page keeps ("" off the web: the usual data directory).
std::string SaveDir();
/// What Module.runshotStatus() answers (a JSON text).
void SetStatus(std::function<std::string()> status);
/// The game has drawn its first frame.
void Started();
/// Asks the page to copy the save to IndexedDB now (it also does so every few seconds
/// and when the page is hidden).
void PersistSave();

}  // namespace rs::BrowserPage
