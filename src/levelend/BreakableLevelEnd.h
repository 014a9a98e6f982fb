#pragma once
// The level-end road of blocks. Only what the game flow reads is here so far;
// the level end fills it in.
#include "platform/scene/MonoSingleton.h"

namespace rs {

class BreakableLevelEnd : public MonoSingleton<BreakableLevelEnd> {
 public:
  /// Index of the last block reached in this level (0 until one registers).
  int lastRoadIndex = 0;
};

}  // namespace rs
