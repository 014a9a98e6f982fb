/*
 * Reads a file through a string stream, in binary mode so that line endings stay as stored.
 */
#include "platform/core/TextFile.h"

#include <fstream>
#include <sstream>

namespace rs {

bool ReadTextFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

}  // namespace rs
