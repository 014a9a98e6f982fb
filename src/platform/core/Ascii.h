#pragma once
// Letter-case helpers for the engine's own names and tags (scene names, rich-text
// tags, remote values). ASCII only and locale-free on purpose: these texts are
// data contracts, never words shown to the player.
#include <string_view>

namespace rs::ascii {

/// 'A'..'Z' to 'a'..'z'; every other byte unchanged.
constexpr char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

/// Equal when letters are compared without regard to case.
constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (ToLower(a[i]) != ToLower(b[i])) return false;
  return true;
}

}  // namespace rs::ascii
