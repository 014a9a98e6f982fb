#pragma once
// One block of the level-end road: its slabs, its money multiplier ("x" and the
// number over the slab), a wall of level-end obstacles and the money each of them
// holds. Running into one of its obstacles registers the block: the slabs flash,
// the level's money multiplier becomes level_money_multiplier × the block's
// multiplier, and a block farther than the best ever reached is a new high score.
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace rs {

class Breakable;
class MeshRenderer;
class Transform;
class WorldText;

class EndRoad : public Component {
 public:
  static void DeclareFields(FieldList<EndRoad>& f);

  /// Hit points of the block's second-row obstacles.
  int secondBreakableHealth = 0;
  /// The second-row obstacles.
  std::vector<Ref<Breakable>> secondRowObstacles;
  /// The block's visible slabs; the first two flash when the block registers.
  std::vector<Ref<MeshRenderer>> blocks;
  /// The block's money multiplier.
  int multiplier = 1;
  /// Shows "x" and `multiplier`.
  Ref<WorldText> multiplierText;
  /// Parent of the block's level-end obstacles, one child per obstacle.
  Ref<Transform> breakableObstaclesTransform;
  /// Parent of the money groups: its child i holds the money of obstacle i.
  Ref<Transform> moneyTransform;
  /// The slabs' own colour, read when the block first runs.
  Color current = Color::white();

  /// Creation step: obstacle i holds the money of group i as its rewards.
  void Awake() override;
  /// Reads the slabs' colour.
  void Start() override;
  /// A level-end obstacle of this block was run into.
  void RegisterMultiplier();

  /// The values the level's author sets show on the block: the second row's hit
  /// points and the multiplier text. The level files are written with them applied.
  void ApplyAuthoredValues();
  /// "x" and the multiplier.
  static std::string Label(int multiplier);

  static constexpr float kFlashSeconds = 1.8f;
  /// One step of a flash: the first two of `pieces` go from white back to `color` as t
  /// runs from 0 to 1 (the road's blocks and the multiplier pads flash alike).
  static void Flash(const std::vector<Ref<MeshRenderer>>& pieces, Color color, float t);
};

}  // namespace rs
