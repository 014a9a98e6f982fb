#pragma once
// The phase of the level being played. Stored as a 32-bit integer.
#include <cstdint>
#include <string_view>

#include "platform/assets/Fields.h"

namespace rs {

enum class GameState : int32_t {
  Standby = 0,   ///< the level is loaded and waits for the first touch
  Playing = 1,   ///< the run is under way; the gun may fire
  LevelEnd = 2,  ///< the player crossed the finish into the level-end run
  Success = 3,   ///< the level is won; the success panel follows
  Fail = 4,      ///< the level is lost; the fail panel follows
};
RS_ENUM_NAMES(GameState, {GameState::Standby, "Standby"}, {GameState::Playing, "Playing"},
              {GameState::LevelEnd, "LevelEnd"}, {GameState::Success, "Success"}, {GameState::Fail, "Fail"})

/// The state's name ("Playing"); "Unknown" for a value outside the enumeration.
std::string_view GameStateName(GameState state);
/// The state named `name` (exact letters); false when there is none.
bool GameStateFromName(std::string_view name, GameState& out);

}  // namespace rs
