#pragma once
// What every Runshot program sets up before its first frame: the data directory,
// the log file, the save file, the outside services, the remote values and the
// display quality the player chose.
#include <cstdint>
#include <memory>
#include <string>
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
};

/// Parses the flag at args[i] (and its value); advances i past what it used.
/// Returns false with `error` set for a bad value; `known` says whether the flag was one of these.
bool ParseAppFlag(const std::vector<std::string>& args, size_t& i, AppOptions& options, bool& known,
                  std::string& error);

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
