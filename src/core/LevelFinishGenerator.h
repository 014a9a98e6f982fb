#pragma once
// The finish of every level, for the level generator: the recipe's "finishes"
// member gives each main and bonus level one of the two finishes, and this builds
// the level-end object that stands at the end of its track.
//
//   road:  the finish line, then the level-end road: `blocks` blocks of two slabs,
//          a multiplier "x" + N (2, 3, 4, … along the road) and a wall of three
//          level-end obstacles with two coins each. The walls' hit points start at
//          `health` and grow block by block, the stickmen they cost grow every few
//          blocks, the far half of the road holds vaults; the last block's wall no
//          gun breaks and it takes every stickman, so no run goes past the road's
//          end. The high-score sign stands over the road.
//   cross: the cross finish line, the place the throw starts, a runway and one
//          multiplier pad for each stickman the level's group can hold at most
//          (x1.0, x1.2, … in the pad colours in turn), waiting below the road.
//
// The recipe format is in docs/ASSETS.md.
#include <string>
#include <vector>

#include "core/RecipeReader.h"
#include "platform/core/Json.h"

namespace rs {

class LevelFinishGenerator {
 public:
  /// One level's finish.
  struct Plan {
    enum class Kind { Road, Cross } kind = Kind::Road;
    int blocks = 0;  ///< road: blocks, the end wall's included
    int health = 1;  ///< road: the first wall's hit points
  };

  /// Reads "/finishes" of the recipe: the shared values and one entry for every main
  /// level 1..`levelCount` and for every bonus index in `bonusIndices`.
  bool Read(RecipeReader& r, const Json& recipe, int levelCount, const std::vector<int>& bonusIndices);

  /// The finish of main level `no` / bonus level `index` (Read must have succeeded).
  const Plan& Main(int no) const { return main_[static_cast<size_t>(no - 1)]; }
  const Plan& Bonus(int index) const;

  /// The level-end object at `z` of a road `width` wide, for a level whose top weapon
  /// tier is `maxGunIndex`. `parentPath` is the path of the object it goes under (its
  /// references start there); `roadColors` alternate on the cross runway; the finish
  /// line and its posts take `lineColor`, its checks `stripeColor`.
  Json Build(const Plan& plan, const std::string& parentPath, double z, double width, int maxGunIndex,
             const std::vector<std::string>& roadColors, const std::string& lineColor,
             const std::string& stripeColor) const;

  /// Hit points of the last wall: no weapon breaks it.
  static constexpr int kEndWallHealth = 1000000;
  /// Stickmen the last wall takes: every one.
  static constexpr int kEndWallDamage = 1000;

 private:
  Json BuildRoad(const Plan& plan, const std::string& path, double z, double width, Json finish) const;
  Json BuildCross(const std::string& path, double z, double width, int maxGunIndex,
                  const std::vector<std::string>& roadColors, Json finish) const;
  bool ReadPlan(RecipeReader& r, const Json& j, const std::string& p, Plan& out);

  /// The stickmen a group holds at most at each top tier (the ladder's capacities).
  std::vector<int> mostStickmen_;
  double blockDepth_ = 8;
  double healthGrowth_ = 1.3;
  int damageEvery_ = 3;
  double padStep_ = 0.2;
  std::vector<std::string> blockColors_;
  std::vector<std::string> padMaterials_;
  std::vector<Plan> main_;
  std::vector<std::pair<int, Plan>> bonus_;
};

}  // namespace rs
