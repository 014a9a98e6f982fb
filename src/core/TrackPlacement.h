#pragma once
// The track objects a level recipe places besides stickmen and breakable blocks:
// gate pairs, hazards, jump ramps, coins, the barrel, skin case, safe and escaping
// giant, turning platforms, hit-point walls, and (in galleries, whose scene brings
// the carried pile and the forward line) crates, parts and pay pads. Each kind is
// one member naming it ({"gates": [10, -5], "z": 40}); docs/ASSETS.md lists them.
//
// Reading checks what a kind needs (a gate pair its two values, a safe its coins)
// and where it may go: ramps open at weapon tier 7, so only levels reaching it
// place them; a skin case's skin must be of a tier the level reaches.
#include <string>

#include "core/RecipeReader.h"
#include "platform/core/Json.h"
#include "track/JumpRamp.h"

namespace rs {

class TrackPlacement {
 public:
  /// What a placement may depend on in its level.
  struct LevelInfo {
    int maxGunIndex = 0;
    double width = 8;
    bool gallery = false;
    std::string stickmanTemplate;
  };
  /// One placed object, read and checked.
  struct Item {
    std::string kind;  ///< the kind's member name ("gates")
    double x = 0, z = 0;
    Json entry;        ///< the recipe entry
  };

  /// True when `j` names one of these kinds.
  static bool IsPlacement(const Json& j);
  /// Reads a placement at JSON pointer `p` (its z and x are read by the caller).
  static bool Read(RecipeReader& r, const Json& j, const std::string& p, const LevelInfo& level, Item& out);
  /// The level-file object of `item` under `parentPath` ("Level 3/Track Objects"); `number`
  /// counts the objects of its kind so far (names "Gates 1", "Saw 2").
  static Json Build(const Item& item, const std::string& parentPath, int number, const LevelInfo& level);
  /// The name objects of `kind` carry in level files ("Gates").
  static std::string NameOf(const std::string& kind);
  /// The recipe members of every kind, in table order: "gates, hazard, ramp, …".
  static std::string KindNames();

  /// The weapon tier that opens ramps.
  static constexpr int kRampGunIndex = JumpRamp::kAvailableGunIndex;
};

}  // namespace rs
