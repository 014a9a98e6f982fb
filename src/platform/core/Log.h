#pragma once
// Plain log lines at two levels. Lines go to stderr and, once a file is set,
// to the log file in the data directory. Tests can capture them.
#include <functional>
#include <string>
#include <string_view>

namespace rs {

enum class LogLevel { Info, Error };

class Log {
 public:
  /// An information line.
  static void Info(std::string_view line);
  /// An error line.
  static void Error(std::string_view line);
  /// Also append every line to this file (empty path: stop writing a file).
  static void SetFile(const std::string& path);
  /// Turns the stderr copy on or off (the headless program keeps stdout clean either way).
  static void SetEcho(bool echo);
  /// Whether lines are copied to stderr.
  static bool echo();
  /// Observer called for every line; returns a token for RemoveSink.
  static int AddSink(std::function<void(LogLevel, std::string_view)> sink);
  static void RemoveSink(int token);
};

}  // namespace rs
