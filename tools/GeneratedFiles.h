#pragma once
// What the generator programs share: writing the files a generator made, or with
// --check naming those that differ from what is on disk.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/TextFile.h"

namespace tools {

/// Writes each file (`path` under `root`, `text`) whose contents changed, or with
/// `check` only prints "out of date: PATH" for each. Returns how many were written or
/// are out of date; -1 after printing why a file cannot be written.
template <class Output>
int WriteOrCheck(const char* program, const std::string& root, const std::vector<Output>& files, bool check) {
  int differ = 0;
  for (const auto& f : files) {
    const std::filesystem::path path = std::filesystem::path(root) / f.path;
    std::string current;
    const bool same = rs::ReadTextFile(path.string(), current) && current == f.text;
    if (check) {
      if (!same) {
        std::printf("out of date: %s\n", path.string().c_str());
        ++differ;
      }
      continue;
    }
    if (same) continue;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << f.text;
    if (!out.flush()) {
      std::fprintf(stderr, "%s: cannot write %s\n", program, path.string().c_str());
      return -1;
    }
    ++differ;
  }
  return differ;
}

}  // namespace tools
