#pragma once
// Guards for the program-wide settings a benchmark changes: each one makes its
// change for its own lifetime and puts back what was there before, so that every
// benchmark leaves the program as it found it and the next one (in whatever order
// they run) meets the same asset tree, store, data directory, services and log.
#include <string>

#include "platform/assets/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/services/Services.h"
#include "platform/store/Prefs.h"

namespace bench {

/// Reads assets from another tree; the cached files of each tree stay with it.
class ScopedAssetDir {
 public:
  explicit ScopedAssetDir(const std::string& dir) : previous_(rs::Paths::AssetDir()) {
    rs::Paths::SetAssetDir(dir);
    rs::Assets::ClearCache();
  }
  ~ScopedAssetDir() {
    rs::Paths::SetAssetDir(previous_);
    rs::Assets::ClearCache();
  }
  ScopedAssetDir(const ScopedAssetDir&) = delete;
  ScopedAssetDir& operator=(const ScopedAssetDir&) = delete;

 private:
  std::string previous_;
};

/// Makes `store` the current one (it must outlive the guard).
class ScopedStore {
 public:
  explicit ScopedStore(rs::KeyValueStore& store) : previous_(rs::Prefs::StoreSet()) { rs::Prefs::SetStore(&store); }
  ~ScopedStore() { rs::Prefs::SetStore(previous_); }
  ScopedStore(const ScopedStore&) = delete;
  ScopedStore& operator=(const ScopedStore&) = delete;

 private:
  rs::KeyValueStore* previous_;
};

/// Keeps the data directory elsewhere.
class ScopedDataDir {
 public:
  explicit ScopedDataDir(const std::string& dir) : previous_(rs::Paths::DataDirSetting()) {
    rs::Paths::SetDataDir(dir);
  }
  ~ScopedDataDir() { rs::Paths::SetDataDir(previous_); }
  ScopedDataDir(const ScopedDataDir&) = delete;
  ScopedDataDir& operator=(const ScopedDataDir&) = delete;

 private:
  std::string previous_;
};

/// Turns the stderr copy of log lines on or off.
class ScopedLogEcho {
 public:
  explicit ScopedLogEcho(bool echo) : previous_(rs::Log::echo()) { rs::Log::SetEcho(echo); }
  ~ScopedLogEcho() { rs::Log::SetEcho(previous_); }
  ScopedLogEcho(const ScopedLogEcho&) = delete;
  ScopedLogEcho& operator=(const ScopedLogEcho&) = delete;

 private:
  bool previous_;
};

/// Installs the local services writing to `dataDir`. Installed services cannot be
/// handed back, so on the way out it drops them: the stand-ins every program starts
/// with answer again (no benchmark installs services of its own).
class ScopedLocalServices {
 public:
  explicit ScopedLocalServices(const std::string& dataDir) { rs::Services::InstallLocal(dataDir); }
  ~ScopedLocalServices() { rs::Services::Reset(); }
  ScopedLocalServices(const ScopedLocalServices&) = delete;
  ScopedLocalServices& operator=(const ScopedLocalServices&) = delete;
};

}  // namespace bench
