#pragma once
// The finish line at the end of the track. It keeps its own static Instance, set
// by the object itself when it is created (a second finish in the scene removes
// itself). Crossing it leads, by its kind, onto the level-end road of blocks
// (faster and firing faster, the state LevelEnd) or into the throw of the
// stickmen onto the row of multiplier pads.
#include <cstdint>

#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "player/Interractable.h"

namespace rs {

/// What a finish leads to.
enum class FinishType : int32_t {
  Breakable = 0,  ///< the level-end road of blocks and walls
  Cross = 1,      ///< the throw of the stickmen onto the multiplier pads
};
RS_ENUM_NAMES(FinishType, {FinishType::Breakable, "Breakable"}, {FinishType::Cross, "Cross"})

class Finish : public Interractable {
 public:
  static void DeclareFields(FieldList<Finish>& f);

  /// The level's finish; empty until one is created.
  static inline Ref<Finish> Instance;

  /// What crossing the line leads to (level data).
  FinishType finishType = FinishType::Breakable;
  /// The runner has crossed the line (its volume is off from then on).
  bool crossed = false;

  /// Creation step: the first live finish of the scene is the Instance; a later one
  /// removes its object.
  void Awake() override;
  /// Boot step: a road finish sets up its road's high-score sign.
  virtual void Init();
  /// The runner crossed the line.
  void Interract(Transform& interractor) override;

  /// The factor of the runner's speed and of the gun's fire rate on the road: the
  /// remote "level_end_damage_speed_multiplier", or 1 when that is not above 0.
  static float SpeedAndFireFactor();
};

}  // namespace rs
