/*
 * Converts between GameState values and their names by searching one shared name table, so both
 * directions use the same spellings.
 */
#include "core/GameState.h"

namespace rs {

std::string_view GameStateName(GameState state) {
  for (const auto& n : RsEnumNames(static_cast<GameState*>(nullptr)))
    if (n.value == state) return n.name;
  return "Unknown";
}

bool GameStateFromName(std::string_view name, GameState& out) {
  for (const auto& n : RsEnumNames(static_cast<GameState*>(nullptr)))
    if (name == n.name) {
      out = n.value;
      return true;
    }
  // `out` is left untouched.
  return false;
}

}  // namespace rs
