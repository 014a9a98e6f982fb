#include "app/bot/TrackView.h"

#include <algorithm>
#include <cmath>

#include "gun/CollectableStickman.h"
#include "gun/FlameThrower.h"
#include "gun/Gun.h"
#include "gun/GunManager.h"
#include "gun/Taser.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"
#include "player/LinearCharacterController.h"
#include "track/Breakable.h"
#include "track/BreakableObstacle.h"
#include "track/Collectable.h"
#include "track/EscapingGiant.h"
#include "track/ExplosiveBarrel.h"
#include "track/JumpRamp.h"
#include "track/MathGate.h"
#include "track/MathGates.h"
#include "track/Obstacle.h"
#include "track/PeriodicMover.h"
#include "track/RotatingObstacle.h"
#include "track/Safe.h"
#include "track/SkinCase.h"
#include "track/TurnPlatform.h"

namespace rs::bot {
namespace {

constexpr float kPi = 3.14159265f;
// A coin of 1 in stickmen's worth (the autopilot's default; rewards are told in it).
constexpr float kMoneyWorth = AutopilotSettings{}.coinWorth;
// What a safe's coin pays in all: part at once and the rest when its icon lands.
constexpr int kSafeCoinMoney = Safe::kRewardBalancePay + Safe::kRewardCoinPay;
// The burn and spark ticks a shot of the flamethrower or the taser sets off, a second.
constexpr float kFirePerSecond = static_cast<float>(Breakable::kBurnDamage) / Breakable::kTickSeconds;
constexpr float kSparksPerSecond = static_cast<float>(Breakable::kElectricDamage) / Breakable::kTickSeconds;
static_assert(kFirePerSecond == 25 && kSparksPerSecond == 10);

struct Box {
  Vector3 min, max;
};

// The world box around a collider's volume.
Box BoxOf(const Collider& c) {
  const ColliderGeometry g = c.WorldGeometry();
  Vector3 e;
  switch (g.shape) {
    case ColliderShape::Box: {
      const Vector3 ax = g.rotation * Vector3{g.halfExtents.x, 0, 0};
      const Vector3 ay = g.rotation * Vector3{0, g.halfExtents.y, 0};
      const Vector3 az = g.rotation * Vector3{0, 0, g.halfExtents.z};
      for (int i = 0; i < 3; ++i) e[i] = std::fabs(ax[i]) + std::fabs(ay[i]) + std::fabs(az[i]);
      break;
    }
    case ColliderShape::Sphere: e = Vector3{g.radius, g.radius, g.radius}; break;
    case ColliderShape::Capsule: {
      Vector3 along;
      along[g.axis] = g.halfHeight;
      const Vector3 a = g.rotation * along;
      for (int i = 0; i < 3; ++i) e[i] = std::fabs(a[i]) + g.radius;
      break;
    }
  }
  return {g.position - e, g.position + e};
}

bool Meets(const Collider* c) { return c && c->enabled() && c->gameObject().activeInHierarchy(); }

void Place(TrackItem& item, const Collider& c) {
  const Box b = BoxOf(c);
  item.xMin = b.min.x;
  item.xMax = b.max.x;
  item.zMin = b.min.z;
  item.zMax = b.max.z;
}

// The first collider on the object that stands for an item.
Collider* VolumeOf(const Component& c) { return c.gameObject().GetComponent<Collider>(); }

// A reward's worth in stickmen: a stickman 1, a coin its money.
float RewardWorth(const std::vector<Ref<Transform>>& rewards, int coinMoney) {
  float worth = 0;
  for (const Ref<Transform>& r : rewards) {
    if (!r) continue;
    if (r->gameObject().GetComponent<CollectableStickman>()) worth += 1;
    else if (r->gameObject().GetComponent<Collectable>()) worth += kMoneyWorth * static_cast<float>(coinMoney);
  }
  return worth;
}

// Whether the object is part of the runner (its stickmen, the gun's figures).
bool OnRunner(const Component& c) {
  return c.gameObject().GetComponentInParent<LinearCharacterController>(true) != nullptr ||
         c.gameObject().GetComponentInParent<GunManager>(true) != nullptr;
}

// A shot needs more than the interval since the last: whole frames of 1/60 s.
float FireInterval(const Gun& gun) { return (std::floor(gun._fireInterval * 60.0f + 1e-3f) + 1.0f) / 60.0f; }

// The extra damage a second the gun's shots set off (fire, sparks).
float BurnPerSecond(const Gun* gun) {
  return dynamic_cast<const FlameThrower*>(gun) ? kFirePerSecond
         : dynamic_cast<const Taser*>(gun)      ? kSparksPerSecond
                                                : 0.0f;
}

// The track's pieces the view lists, gathered in one walk of the scene in its order.
// The runner's own tree (its stickmen, the gun's tiers with their thousands of
// figures) is left out: nothing on it is a thing to steer for.
struct SceneScan {
  std::vector<CollectableStickman*> stickmen;
  std::vector<Collectable*> coins;
  std::vector<MathGate*> gates;
  std::vector<Obstacle*> obstacles;
  std::vector<Breakable*> breakables;
  std::vector<JumpRamp*> ramps;
};

void ScanTree(const GameObject& go, const GameObject* runner, const GameObject* guns, bool stickmenOnly,
              SceneScan& out) {
  if (&go == runner || &go == guns) return;
  go.GetComponents(out.stickmen);
  if (!stickmenOnly) {
    go.GetComponents(out.coins);
    go.GetComponents(out.gates);
    go.GetComponents(out.obstacles);
    go.GetComponents(out.breakables);
    go.GetComponents(out.ramps);
  }
  for (const Transform* child : go.transform().children()) ScanTree(child->gameObject(), runner, guns, stickmenOnly, out);
}

SceneScan Scan(const SceneGraph& scene, bool stickmenOnly) {
  const auto* runner = LinearCharacterController::Instance();
  const GunManager* guns = GunManager::Instance();
  SceneScan out;
  for (const GameObject* root : scene.roots())
    ScanTree(*root, runner ? &runner->gameObject() : nullptr, guns ? &guns->gameObject() : nullptr, stickmenOnly,
             out);
  return out;
}

float WrapAngle(float a) {
  while (a > kPi) a -= 2 * kPi;
  while (a < -kPi) a += 2 * kPi;
  return a;
}

}  // namespace

TrackView::Source::Source(Component* o, Collider* c, Breakable* h, Component* m, bool r)
    : object(o), collider(c), holder(h), mover(m), refresh(r) {}

void TrackView::Add(TrackItem item, Source source) {
  if (source.collider) Place(item, *source.collider);
  item.key = item.zMin;
  items_.push_back(item);
  sources_.push_back(std::move(source));
}

void TrackView::AddStickmen(const SceneGraph& scene, uint64_t newerThan) {
  AddStickmen(Scan(scene, true).stickmen, newerThan);
}

void TrackView::AddStickmen(const std::vector<CollectableStickman*>& stickmen, uint64_t newerThan) {
  for (CollectableStickman* s : stickmen) {
    newestStickman_ = std::max(newestStickman_, s->instanceId());
    if (s->instanceId() <= newerThan || OnRunner(*s)) continue;
    Breakable* holder = s->gameObject().GetComponentInParent<Breakable>(true);
    if (dynamic_cast<Safe*>(holder)) continue;
    TrackItem item;
    item.kind = ItemKind::Stickman;
    Source src{s, VolumeOf(*s), holder};
    // A stickman that stands still where the level put it need not be read again.
    src.refresh = holder || s->gameObject().GetComponentInParent<TurnPlatform>(true) || newerThan > 0;
    Add(item, std::move(src));
  }
}

void TrackView::Build(const SceneGraph& scene) {
  items_.clear();
  sources_.clear();
  cursor_ = 0;
  scene_ = &scene;
  newestStickman_ = 0;
  shedSeen_ = 0;
  topGun_ = 0;
  burnOf_ = nullptr;
  situation_ = Situation();
  const auto* runner = LinearCharacterController::Instance();
  Follow(runner ? TransformOf(runner->player) : nullptr);

  const SceneScan found = Scan(scene, false);
  AddStickmen(found.stickmen, 0);
  for (Collectable* c : found.coins) {
    if (OnRunner(*c)) continue;
    Breakable* holder = c->gameObject().GetComponentInParent<Breakable>(true);
    if (dynamic_cast<Safe*>(holder) || (holder && holder->isLevelEndObstacle)) continue;
    TrackItem item;
    item.kind = ItemKind::Coin;
    Source src{c, VolumeOf(*c), holder, {}, holder != nullptr};
    src.origin = Origin::Coin;
    Add(item, std::move(src));
  }
  for (MathGate* g : found.gates) {
    TrackItem item;
    item.kind = ItemKind::Gate;
    item.value = g->gateValue;
    Add(item, Source{g, VolumeOf(*g), {}, g->parent.Get()});
  }
  for (Obstacle* o : found.obstacles) {
    TrackItem item;
    item.kind = ItemKind::Hazard;
    item.value = o->damage;
    Source src{o, VolumeOf(*o)};
    if (auto* carrier = o->gameObject().GetComponentInParent<RotatingObstacle>(true)) {
      item.motion = Motion::Orbit;
      src.mover = carrier;
    } else if (auto* mover = o->gameObject().GetComponentInParent<PeriodicMover>(true)) {
      item.motion = Motion::Swing;
      src.mover = mover;
    }
    src.refresh = item.motion != Motion::Still;
    Add(item, std::move(src));
  }
  for (Breakable* b : found.breakables) {
    TrackItem item;
    item.value = b->damage;
    item.health = b->health;
    Source src{b, VolumeOf(*b)};
    if (b->isLevelEndObstacle) {
      item.kind = ItemKind::RoadWall;
    } else if (auto* giant = dynamic_cast<EscapingGiant*>(b)) {
      item.kind = ItemKind::Giant;
      item.reward = static_cast<float>(giant->rewardStickmanAmount);
      src.refresh = true;  // it runs away when hit
      src.origin = Origin::Giant;
    } else if (dynamic_cast<Safe*>(b)) {
      item.kind = ItemKind::Crate;
      item.reward = RewardWorth(b->breakeRewards, kSafeCoinMoney);
    } else if (dynamic_cast<SkinCase*>(b)) {
      item.kind = ItemKind::Crate;
      src.origin = Origin::SkinCase;  // its reward (the gifts up to its tier) is read as it nears
    } else if (dynamic_cast<ExplosiveBarrel*>(b)) {
      item.kind = ItemKind::Crate;
      item.reward = RewardWorth(b->breakeRewards, 1) + 0.5f;  // and its blast breaks what stands near
    } else {
      item.kind = ItemKind::Target;
      item.reward = RewardWorth(b->breakeRewards, 1);
    }
    Add(item, std::move(src));
  }
  for (JumpRamp* r : found.ramps) {
    TrackItem item;
    item.kind = ItemKind::Ramp;
    item.jump = r->jumpRange;
    item.live = false;  // it opens when the gun reaches its tier
    Add(item, Source{r, VolumeOf(*r), {}, {}, false});
  }

  // In z order; the panes of a pair find each other.
  std::vector<size_t> order(items_.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) { return items_[a].key < items_[b].key; });
  Reorder(order, 0);
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].kind != ItemKind::Gate) continue;
    for (size_t j = 0; j < items_.size(); ++j)
      if (j != i && items_[j].kind == ItemKind::Gate && sources_[j].mover.Get() == sources_[i].mover.Get() &&
          sources_[i].mover)
        items_[i].pair = static_cast<int>(j);
  }
  for (size_t i = 0; i < items_.size(); ++i) Refresh(i, 0);
}

void TrackView::Follow(Transform* carrier) {
  carrier_ = carrier;
  capsule_ = carrier ? carrier->gameObject().GetComponent<CapsuleCollider>() : nullptr;
}

void TrackView::Refresh(size_t i, float dt) {
  TrackItem& it = items_[i];
  Source& src = sources_[i];
  Component* object = src.object.Get();
  Collider* volume = src.collider.Get();
  it.live = object && Meets(volume);
  if (!it.live) return;
  switch (it.kind) {
    case ItemKind::Stickman:
    case ItemKind::Coin:
      if (src.holder && !src.holder->IsBroken()) it.live = false;  // still inside its target
      else if (src.origin == Origin::Coin) it.live = !static_cast<Collectable*>(object)->IsCollected();
      break;
    case ItemKind::Gate:
      if (auto* pair = static_cast<MathGates*>(src.mover.Get())) it.live = !pair->IsSpent();
      break;
    case ItemKind::Target:
    case ItemKind::Crate:
    case ItemKind::Giant:
    case ItemKind::RoadWall: {
      auto* b = static_cast<Breakable*>(object);
      it.health = b->health;
      it.live = !b->IsBroken();
      if (src.origin == Origin::Giant) it.reward = static_cast<float>(static_cast<EscapingGiant*>(b)->rewardStickmanAmount);
      if (src.origin == Origin::SkinCase) {
        const auto* skin = static_cast<SkinCase*>(b);
        // The gifts that fill the ladder up to the case's tier.
        const GunManager* guns = GunManager::Instance();
        const Gun* gun = guns && skin->skinIndex >= 0 && skin->skinIndex < static_cast<int>(guns->guns.size())
                             ? guns->guns[static_cast<size_t>(skin->skinIndex)].Get()
                             : nullptr;
        it.reward = gun ? static_cast<float>(std::max(gun->minStickmenCount - situation_.stickmen, 0)) + 0.5f : 0.5f;
      }
      break;
    }
    case ItemKind::Ramp:
    case ItemKind::Hazard: break;
  }
  if (!src.refresh || !it.live) return;
  Place(it, *volume);
  if (it.motion == Motion::Orbit) {
    const Vector3 pivot = src.mover->transform().position();
    it.pivotX = pivot.x;
    it.pivotZ = pivot.z;
    const float angle = std::atan2(0.5f * (it.zMin + it.zMax) - pivot.z, it.CentreX() - pivot.x);
    if (src.hasPrev && dt > 0) it.rate = WrapAngle(angle - src.prevAngle) / dt;
    src.prevAngle = angle;
    src.hasPrev = true;
  } else if (it.motion == Motion::Swing) {
    const auto* mover = static_cast<PeriodicMover*>(src.mover.Get());
    const Vector3 axis = mover->axis;
    const float len2 = axis.x * axis.x + axis.y * axis.y + axis.z * axis.z;
    const float u =
        len2 > 0 ? std::clamp(Vector3::Dot(mover->transform().localPosition() - mover->ofset, axis) / len2, 0.0f, 1.0f)
                 : 0.0f;
    const float s = std::acos(std::clamp(1 - 2 * u, -1.0f, 1.0f)) / kPi;
    const bool out = !src.hasPrev || u >= src.prevU;
    it.phase = out ? s : 2 - s;
    it.rate = mover->periodSpeed;
    it.axisX = axis.x;
    it.axisZ = axis.z;
    src.prevU = u;
    src.hasPrev = true;
  }
}

void TrackView::MergeTail(size_t from) {
  if (from >= items_.size()) return;
  // The order from the cursor on: the tail sorted, then merged in (stable: an item
  // already listed comes before a new one at the same place).
  const size_t first = std::min(cursor_, from);
  std::vector<size_t> order(items_.size() - first);
  for (size_t i = 0; i < order.size(); ++i) order[i] = first + i;
  const auto byKey = [this](size_t a, size_t b) { return items_[a].key < items_[b].key; };
  const auto middle = order.begin() + static_cast<std::ptrdiff_t>(from - first);
  std::stable_sort(middle, order.end(), byKey);
  std::inplace_merge(order.begin(), middle, order.end(), byKey);
  // Where each item went, for the gates' links to their pairs.
  std::vector<size_t> moved(order.size());
  for (size_t i = 0; i < order.size(); ++i) moved[order[i] - first] = first + i;
  for (TrackItem& it : items_)
    if (it.pair >= static_cast<int>(first)) it.pair = static_cast<int>(moved[static_cast<size_t>(it.pair) - first]);
  Reorder(order, first);
}

void TrackView::Reorder(const std::vector<size_t>& order, size_t first) {
  std::vector<TrackItem> items;
  std::vector<Source> sources;
  items.reserve(order.size());
  sources.reserve(order.size());
  for (size_t i : order) {
    items.push_back(items_[i]);
    sources.push_back(std::move(sources_[i]));
  }
  std::copy(items.begin(), items.end(), items_.begin() + static_cast<std::ptrdiff_t>(first));
  std::move(sources.begin(), sources.end(), sources_.begin() + static_cast<std::ptrdiff_t>(first));
}

bool TrackView::Update(float horizon, float dt) {
  auto* runner = LinearCharacterController::Instance();
  Transform* carrier = runner ? TransformOf(runner->player) : nullptr;
  if (!carrier) return false;
  Situation& s = situation_;
  const Vector3 at = carrier->position();
  const float base = runner->transform().position().x;
  s.x = at.x;
  s.minX = base + runner->bounds.x;
  s.maxX = base + runner->bounds.y;
  s.forwardSpeed = runner->movementSpeed > 0 ? runner->movementSpeed : runner->initialMovementSpeed;
  s.lateralSpeed = runner->maxHorizontalSpeed;
  if (carrier != carrier_.Get()) Follow(carrier);
  if (const CapsuleCollider* capsule = capsule_.Get()) {
    const Box b = BoxOf(*capsule);
    s.front = b.max.z;
    s.back = b.min.z;
    s.radius = 0.5f * (b.max.x - b.min.x);
  } else {
    s.front = at.z + 0.5f;
    s.back = at.z - 0.5f;
  }
  const GunManager* guns = GunManager::Instance();
  const Gun* gun = guns ? guns->currentGun.Get() : nullptr;
  s.stickmen = gun ? gun->count() : 0;
  s.mostStickmen = guns ? guns->maxCollectableStickmanCount : 0;
  if (gun) {
    topGun_ = std::max(topGun_, guns->currentGunIndex);
    const Vector3 fire = gun->FiringPosition();
    s.fireOffsetX = fire.x - at.x;
    s.fireZ = fire.z;
    s.damage = gun->damage;
    s.fireInterval = FireInterval(*gun);
    s.range = gun->_productRange;
    if (gun != burnOf_) {
      burnOf_ = gun;
      burn_ = BurnPerSecond(gun);
    }
    s.burnPerSecond = burn_;
    // The ladder (read once: the tiers do not change but for a skin, which keeps its numbers).
    if (s.tiers == 0 && guns) {
      s.tiers = std::min(static_cast<int>(guns->guns.size()), Situation::kMostTiers);
      for (int i = 0; i < s.tiers; ++i) {
        const Gun* tier = guns->guns[static_cast<size_t>(i)].Get();
        Situation::Tier& t = s.ladder[i];
        t.capacity = tier ? tier->capacity() : 0;
        t.damage = tier ? tier->damage : 0;
        t.fireInterval = tier ? FireInterval(*tier) : 1.0f;
        t.burnPerSecond = BurnPerSecond(tier);
      }
      // The group never holds more than its most: the top tier is the last it reaches.
      for (int i = 0; i < s.tiers; ++i)
        if (s.ladder[i].capacity >= s.mostStickmen) {
          s.tiers = i + 1;
          break;
        }
    }
  } else {
    s.damage = 0;
  }

  // Past what lies behind; then the near items, and new stickmen a giant shed.
  while (cursor_ < items_.size() && std::max(items_[cursor_].zMax, items_[cursor_].key) < s.back - 1.0f) ++cursor_;
  int shed = 0;
  for (size_t i = cursor_; i < items_.size() && items_[i].key - s.front <= horizon; ++i) {
    Refresh(i, dt);
    if (items_[i].kind == ItemKind::Giant && items_[i].live) shed += static_cast<int>(items_[i].reward);
  }
  if (shed < shedSeen_ && scene_) {
    // Stickmen were shed: list the new ones where they stand in the z order.
    const size_t before = items_.size();
    AddStickmen(*scene_, newestStickman_);
    for (size_t n = before; n < items_.size(); ++n) Refresh(n, dt);
    MergeTail(before);
  }
  shedSeen_ = shed;
  return true;
}

}  // namespace rs::bot
