// runshot-assets: checks the game's data files.
//
//   runshot-assets check [DIR]    every scene and template under DIR (default: the
//                                 game's assets/) is parsed, checked and built into a
//                                 scratch world; one line per bad file, then a summary.
// Exit status: 0 when every file is good, 1 when any is bad, 2 on a usage error.
#include <cstdio>
#include <string>

#include "platform/assets/AssetChecker.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  if (command != "check" || argc > 3) {
    std::fprintf(stderr, "usage: runshot-assets check [DIR]\n");
    return 2;
  }
  // The report below is the output; engine log lines would only repeat it.
  rs::Log::SetEcho(false);
  const std::string dir = argc > 2 ? argv[2] : rs::Paths::AssetDir();
  rs::AssetChecker::Report report = rs::AssetChecker::Check(dir);
  for (const std::string& line : report.errors) std::printf("%s\n", line.c_str());
  std::printf("checked %d files, %zu errors\n", report.files, report.errors.size());
  return report.errors.empty() ? 0 : 1;
}
