#pragma once
// The level-end road: its blocks in road order and the high-score sign, which
// stands 10 units beyond the farthest block ever registered ("HighScoreIndex",
// one best for every level) and moves on when the player gets farther.
#include <string>
#include <vector>

#include "levelend/EndRoad.h"
#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/scene/MonoSingleton.h"

namespace rs {

class Transform;

class BreakableLevelEnd : public MonoSingleton<BreakableLevelEnd> {
 public:
  static void DeclareFields(FieldList<BreakableLevelEnd>& f);

  static constexpr const char* kHighScoreKey = "HighScoreIndex";
  /// The sign stands this far beyond its block.
  static constexpr float kSignAhead = 10.0f;

  /// The road's blocks in road order, nearest first.
  std::vector<Ref<EndRoad>> endRoads;
  /// The high-score sign (a world text among its children shows the distance).
  Ref<Transform> highScoreSign;
  /// Index of the last block registered in this level (0 until one registers).
  int lastRoadIndex = 0;

  /// Boot step: the sign goes to the best block reached so far.
  void Init();
  /// Block `er` was registered: it is the last one, and a new best when it lies
  /// farther than the stored best.
  void RegisterHighScore(EndRoad& er);

  /// The sign's text for a block at `localZ` along the road: the best-score title
  /// in a smaller size, a line break, the distance in whole metres.
  static std::string SignText(float localZ);
  /// The stored best as an index into this road: a best reached on a longer road
  /// points at this road's last block.
  int SignIndex() const;

 private:
  // The sign shows the distance of `block`.
  void ShowDistance(const EndRoad& block);
};

}  // namespace rs
