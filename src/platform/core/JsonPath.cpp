/*
 * Renders the prefix unchanged, then each step as a slash and its index or escaped name: key "a/b"
 * becomes "/a~1b".
 */
#include "platform/core/JsonPath.h"

namespace rs {

std::string JsonPath::ToString() const {
  std::string out = prefix_;
  for (const Step& s : steps_) {
    out += '/';
    if (s.isIndex) {
      out += std::to_string(s.index);
      continue;
    }
    for (char c : s.key) {
      if (c == '~') out += "~0";
      else if (c == '/') out += "~1";
      else out += c;
    }
  }
  return out.empty() ? "/" : out;
}

}  // namespace rs
