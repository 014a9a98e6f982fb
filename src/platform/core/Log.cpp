/*
 * Writes each line to stderr, the log file and the registered sinks. The settings sit in one
 * LogState, and each access to it holds its mutex. Write prints under that lock, which keeps lines
 * from different threads whole, but calls the sinks after releasing it.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace rs {
namespace {
struct LogState {
  std::mutex mutex;
  std::FILE* file = nullptr;
  bool echo = true;
  int nextToken = 1;
  std::vector<std::pair<int, std::function<void(LogLevel, std::string_view)>>> sinks;
};
// Built on first use, so logging also works from the constructors of other static objects.
LogState& State() {
  static LogState s;
  return s;
}
void Write(LogLevel level, std::string_view line) {
  LogState& s = State();
  std::vector<std::function<void(LogLevel, std::string_view)>> sinks;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    const char* tag = level == LogLevel::Error ? "[error] " : "[info] ";
    if (s.echo) std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
    if (s.file) {
      std::fprintf(s.file, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
      std::fflush(s.file);
    }
    // Sinks are copied so that they run unlocked: one that logs or calls RemoveSink would
    // otherwise deadlock on the mutex. A sink removed meanwhile by another thread may therefore
    // still get this line.
    for (auto& [token, sink] : s.sinks) sinks.push_back(sink);
  }
  for (auto& sink : sinks) sink(level, line);
}
}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::SetFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.file) std::fclose(s.file);
  // If the file cannot be opened, the pointer is null and file output is simply off.
  s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::SetEcho(bool echo) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.echo = echo;
}

bool Log::echo() {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.echo;
}

int Log::AddSink(std::function<void(LogLevel, std::string_view)> sink) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  int token = s.nextToken++;
  s.sinks.emplace_back(token, std::move(sink));
  return token;
}

void Log::RemoveSink(int token) {
  LogState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::erase_if(s.sinks, [token](auto& p) { return p.first == token; });
}

}  // namespace rs
