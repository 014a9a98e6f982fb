#pragma once
// The autoplay bot's steering decision: given what lies ahead on the track (a list
// sorted by z) and the runner's situation, where across the road the carrier should
// go. Pure: it reads plain data only, so a decision can be checked on a small
// hand-made list.
//
// Each candidate lane is played forward along the path the carrier would take to it
// (at most `lateralSpeed` sideways while `forwardSpeed` forward), item by item in z
// order: the stickmen and coins it would pick up, the gate it would pass, the hazards
// it would touch, the targets the gun would break on the way (its damage along the
// ray for the time until contact) or that the runner would run into. A lane that
// loses every stickman scores far below any other.
#include <cstdint>
#include <span>
#include <vector>

namespace rs::bot {

enum class ItemKind : uint8_t {
  Stickman,  ///< a stickman to pick up: +1 (a coin once the group holds its most)
  Coin,      ///< a money pickup
  Gate,      ///< one pane of a gate pair (`pair` links the two): `value` stickmen, + or −
  Hazard,    ///< costs `value` stickmen on contact
  Target,    ///< a block the gun can break: `health`, contact costs `value`; smashed through
             ///< when the group holds more than `value`
  Crate,     ///< a special target (barrel, skin case, safe): broken by the gun or destroyed
             ///< by contact, which costs `value`
  Giant,     ///< harmless; the gun's hits make it shed stickmen (`reward`)
  Ramp,      ///< an open jump ramp: the runner flies over `jump` units
  RoadWall,  ///< an obstacle of a wall on the level-end road
};

/// How an item moves while it stands (predicted from where it is now).
enum class Motion : uint8_t {
  Still,
  Orbit,  ///< about (pivotX, pivotZ) at `rate` radians a second
  Swing,  ///< back and forth along (axisX, axisZ) from (pivotX, pivotZ): in-out-sine legs,
          ///< `rate` legs a second, now at `phase` (0..2: out, then back)
};

struct TrackItem {
  ItemKind kind = ItemKind::Hazard;
  Motion motion = Motion::Still;
  bool live = true;         ///< still there to meet (not picked up, broken or spent)
  float xMin = 0, xMax = 0; ///< its extent across the road (world x)
  float zMin = 0, zMax = 0; ///< and along it (world z)
  float key = 0;            ///< where it stands in the list's z order (its zMin when listed;
                            ///< a reward thrown ahead or a moving hazard keeps its place)
  int value = 0;            ///< gate value, stickmen a contact costs
  int health = 0;           ///< hit points left (targets, crates, giants, road walls)
  float reward = 0;         ///< what breaking it gives, in stickmen's worth
  int pair = -1;            ///< a gate: the index of the other pane of its pair
  float jump = 0;           ///< a ramp: the length of the jump
  // Motion (world units; see Motion).
  float pivotX = 0, pivotZ = 0, axisX = 0, axisZ = 0, rate = 0, phase = 0;

  float CentreX() const { return 0.5f * (xMin + xMax); }
};

/// The runner, its gun and the road, as the bot sees them this frame.
struct Situation {
  float x = 0;              ///< the carrier's world x
  float front = 0;          ///< world z of the front of the player's contact volume
  float back = 0;           ///< world z of its back
  float radius = 0.5f;      ///< half its width
  float fireOffsetX = 0;    ///< the gun's firing point x relative to the carrier
  float fireZ = 0;          ///< world z of the firing point
  float minX = -3.3f, maxX = 3.3f;  ///< the carrier's lateral window (world x)
  float forwardSpeed = 8;   ///< units a second
  float lateralSpeed = 12;  ///< units a second
  int stickmen = 0;         ///< held now
  int mostStickmen = 0;     ///< the most the group may hold (beyond: coins)
  int damage = 0;           ///< the gun's damage per shot (0: no gun)
  float fireInterval = 1;   ///< seconds between shots (as the frames fall)
  float range = 15;         ///< how far the gun's ray reaches from the firing point
  float burnPerSecond = 0;  ///< extra damage a second a shot's effect adds (fire, sparks)
  /// The weapon ladder, so that a lane's gains and losses change the gun as they would:
  /// tier i holds up to `capacity[i]` stickmen (0 tiers: the gun above stays as it is).
  static constexpr int kMostTiers = 15;
  struct Tier {
    int capacity = 0;
    int damage = 0;
    float fireInterval = 1;
    float burnPerSecond = 0;
  };
  int tiers = 0;
  Tier ladder[kMostTiers];
};

/// Tuning of the decision.
struct AutopilotSettings {
  float horizon = 34;        ///< units ahead that are looked at
  int lanes = 17;            ///< candidate lanes across the window
  float coinWorth = 0.3f;    ///< a coin, in stickmen
  float lossWeight = 1.2f;   ///< a stickman lost weighs more than one gained
  float wipeOut = 1000;      ///< losing every stickman
  float nearUnits = 10;      ///< items this near count in full; farther ones fade ...
  float fadeUnits = 16;      ///< ... by e^(−(dz − near) / fade): there is time to change lanes
  float movePenalty = 0.02f; ///< per unit of lateral travel (keeps the runner steady)
  float keepBonus = 0.4f;    ///< for staying with the lane chosen last (no dithering between
                             ///< two lanes worth about the same)
};

/// The decision: which lane, and what it promises.
struct Choice {
  float x = 0;
  float score = 0;
};

class Autopilot {
 public:
  explicit Autopilot(AutopilotSettings settings = {}) : settings_(settings) {}

  /// The lane to steer for, from the items ahead (sorted by `key`; items behind the
  /// runner and beyond the horizon are skipped).
  Choice Choose(const Situation& s, std::span<const TrackItem> items);
  /// The score of steering for `laneX` (what Choose compares).
  float Score(const Situation& s, std::span<const TrackItem> items, float laneX);
  /// On the level-end road: the centre of the weakest place in the nearest wall ahead
  /// (a gap first, else the obstacle with the fewest hit points); `fallback` when no
  /// wall is ahead.
  static float RoadWallLane(const Situation& s, std::span<const TrackItem> items, float fallback);

  /// Where a moving item's centre will be `seconds` from now (x, z).
  static void Predict(const TrackItem& item, float seconds, float& x, float& z);

  const AutopilotSettings& settings() const { return settings_; }

 private:
  // A moving item at one moment of the runner's passing.
  struct Sample {
    float t = 0, x = 0, z = 0;
    bool overlaps = false;  // the runner overlaps it along the road then
  };
  // The lane-free part of a decision: the items' weights and the moving ones' samples.
  void Prepare(const Situation& s, std::span<const TrackItem> items);
  float ScoreLane(const Situation& s, std::span<const TrackItem> items, float laneX) const;
  // Whether a moving item (its samples from `slot`) meets the carrier steering for
  // `lane`; when it does, the moment (seconds from now), the item's x then and the carrier's.
  bool MovingContact(const Situation& s, const TrackItem& it, int slot, float lane, float& t, float& x,
                     float& cx) const;

  AutopilotSettings settings_;
  float lastX_ = 0;
  bool chosen_ = false;
  // Scratch of a decision, kept (with its capacity) from one to the next.
  std::vector<float> weights_;
  std::vector<int> slots_;
  std::vector<Sample> samples_;
};

}  // namespace rs::bot
