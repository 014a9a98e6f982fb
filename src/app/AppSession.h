#pragma once
// What every Runshot program sets up before its first frame: the data directory,
// the log file, the save file, the outside services, the remote values and the
// display quality the player chose.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/Store.h"

namespace rs {

struct AppOptions {
  std::string dataDir;                  // --data-dir (empty: the default data directory)
  uint64_t seed = 1;                    // --seed
  std::vector<std::string> remote;      // --remote key=value, in order
  std::string scene = "Game";           // --scene
  int frames = 600;                     // --frames
  int width = 1080, height = 1920;      // --size WxH (screen pixels)
  std::string ads = "finish";           // --ads finish|skip|fail|none: how every ad video ends
  double adSeconds = 2.0;               // --ad-seconds S: how long a video stays on screen
  int32_t level = 0;                    // --level N: start as if the player had reached level N (0: the save's)
  int32_t bonus = -1;                   // --bonus K: start in the bonus level K (-1: none)
  std::string record;                   // --record FILE: write the run's record there
  std::string replay;                   // --replay FILE: play a record again
  std::vector<std::string> given;       // the flags above given on the command line, in order
};

/// Parses the flag at args[i] (and its value); advances i past what it used.
/// Returns false with `error` set for a bad value; `known` says whether the flag was one of these.
bool ParseAppFlag(const std::vector<std::string>& args, size_t& i, AppOptions& options, bool& known,
                  std::string& error);
/// Checks the parsed options as a whole (a bonus level that has no asset, a replay
/// with options of its own). False with `error` set.
bool CheckAppOptions(const AppOptions& options, std::string& error);
/// Reads a range of level numbers for --levels: "A-B", or "A" for A alone, each a whole
/// number from 1 to `most`, A not above B. False for anything else (first and last are
/// then left as they were).
bool ParseLevelRange(std::string_view text, int most, int& first, int& last);
/// Writes the start that --level and --bonus ask for into the save: the level
/// counters as if level N had been reached, and the bonus level as the bonus panel
/// hands it to the next load of the game scene.
void StoreStartLevel(const AppOptions& options);

class AppSession {
 public:
  explicit AppSession(const AppOptions& options);
  ~AppSession();
  AppSession(const AppSession&) = delete;
  AppSession& operator=(const AppSession&) = delete;

  KeyValueStore& store() { return *store_; }
  /// True when the save held the player's display quality and it was applied.
  bool qualityFromSave() const { return qualityFromSave_; }

 private:
  std::unique_ptr<KeyValueStore> store_;
  bool qualityFromSave_ = false;
};

}  // namespace rs
