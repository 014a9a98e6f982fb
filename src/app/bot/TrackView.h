#pragma once
// What the autoplay bot sees of the level: every track object that matters to the
// steering (stickmen, coins, gates, hazards, targets, ramps, the level-end road's
// walls) as a list sorted by z with its extent and values, built once when the level
// is loaded, and the runner's situation. Each frame only the items near the runner
// are brought up to date (whether they still stand, hit points, where the moving ones
// are) and a cursor walks past the ones behind. Reads the scene; changes nothing.
#include <cstdint>
#include <span>
#include <vector>

#include "app/bot/Autopilot.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"

namespace rs {
class Breakable;
class CapsuleCollider;
class Collider;
class CollectableStickman;
class Component;
class SceneGraph;
class Transform;
}  // namespace rs

namespace rs::bot {

class TrackView {
 public:
  /// Reads the loaded level's track objects (call once the level is loaded).
  void Build(const SceneGraph& scene);
  /// Brings the items near the runner up to date and fills the situation; false when
  /// the scene has no runner to steer.
  /// `dt` is the frame's time (for the speeds of moving hazards).
  bool Update(float horizon, float dt);

  const Situation& situation() const { return situation_; }
  /// The items from the first one not yet behind the runner, in `key` order.
  std::span<const TrackItem> ahead() const {
    return std::span<const TrackItem>(items_).subspan(std::min(cursor_, items_.size()));
  }
  std::span<const TrackItem> items() const { return items_; }
  /// The highest gun tier seen so far in this level.
  int topGun() const { return topGun_; }

 private:
  // Where each item comes from, in the same order as items_.
  // Which component stands for an item, where its kind needs more than ItemKind says.
  enum class Origin : uint8_t { Other, Coin, Giant, SkinCase };
  struct Source {
    Source() = default;
    Source(Component* o, Collider* c, Breakable* h = nullptr, Component* m = nullptr, bool r = false);
    Ref<Component> object;     // the component that stands for the item
    Ref<Collider> collider;    // the volume the runner meets
    Ref<Breakable> holder;     // a reward: the target it is held in (not out while it stands)
    Ref<Component> mover;      // the carrier or mover it rides (a moving hazard)
    bool refresh = false;      // read its place every frame while it is near (it moves)
    float prevAngle = 0;       // an orbiting item's last angle about its pivot
    float prevU = -1;          // a swinging item's last share of its way out
    bool hasPrev = false;
    Origin origin = Origin::Other;
  };
  void Add(TrackItem item, Source source);
  void AddStickmen(const SceneGraph& scene, uint64_t newerThan);
  void AddStickmen(const std::vector<CollectableStickman*>& stickmen, uint64_t newerThan);
  // Puts the items from `from` on (new ones, appended) into the z order, keeping the
  // gates' pair links.
  void MergeTail(size_t from);
  /// Puts the items listed in `order` (indices) at first, first + 1, ... in that order.
  void Reorder(const std::vector<size_t>& order, size_t first);
  void Refresh(size_t i, float dt);
  // The runner's carrier, and its contact volume, looked up when the carrier changes.
  void Follow(Transform* carrier);

  std::vector<TrackItem> items_;
  std::vector<Source> sources_;
  size_t cursor_ = 0;
  Situation situation_;
  const SceneGraph* scene_ = nullptr;
  Ref<Transform> carrier_;
  Ref<CapsuleCollider> capsule_;
  uint64_t newestStickman_ = 0;
  int shedSeen_ = 0;  // stickmen still to be shed by the giants, as last seen
  int topGun_ = 0;
  const void* burnOf_ = nullptr;  // the gun burnPerSecond was worked out for
  float burn_ = 0;
};

}  // namespace rs::bot
