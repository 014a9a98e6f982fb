#include "platform/backends/bullet/BulletPhysics.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/assets/Layers.h"
#include "platform/backends/bullet/BulletMath.h"
#include "platform/backends/bullet/ShapeRaycast.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"

namespace rs {
namespace {

constexpr float kMaxRayLength = 1e6f;
// A body's collider offsets closer than this to the compound's count as unchanged, so
// that rounding in the pose chain does not rebuild the compound (and lose its contacts).
constexpr float kOffsetTolerance = 1e-5f;
// How far a collider's box in its layer tree reaches beyond the volume, so that a
// collider carried along (the gun's stickmen with the runner) is re-inserted only
// every few steps. Queries test the exact boxes and volumes, so only cost depends on it.
constexpr float kTreeMargin = 0.25f;

// Bullet is the physics of every new world.
[[maybe_unused]] const bool registered = [] {
  PhysicsSystem::SetDefaultFactory(
      [](SceneGraph& world) -> std::unique_ptr<PhysicsSystem> { return std::make_unique<BulletPhysics>(world); });
  return true;
}();

// A closest-point result that only notes whether the two volumes touch.
class TouchResult : public btManifoldResult {
 public:
  TouchResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) : btManifoldResult(a, b) {}
  void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
    if (depth <= 0) touching = true;
  }
  bool touching = false;
};

bool Near(const btTransform& a, const btTransform& b) {
  const btVector3 d = a.getOrigin() - b.getOrigin();
  const btQuaternion qa = a.getRotation(), qb = b.getRotation();
  const float dq = std::max({std::fabs(qa.x() - qb.x()), std::fabs(qa.y() - qb.y()), std::fabs(qa.z() - qb.z()),
                             std::fabs(qa.w() - qb.w())});
  return std::fabs(d.x()) < kOffsetTolerance && std::fabs(d.y()) < kOffsetTolerance &&
         std::fabs(d.z()) < kOffsetTolerance && dq < kOffsetTolerance;
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

uint64_t Lower(uint64_t a, uint64_t b) { return a < b ? a : b; }
uint64_t Upper(uint64_t a, uint64_t b) { return a < b ? b : a; }

}  // namespace

struct BulletPhysics::BodyEntry {
  Rigidbody* body = nullptr;
  Transform* transform = nullptr;
  GameObject* owner = nullptr;
  uint64_t id = 0;
  uint32_t version = 0;    // transform version after the last pose exchange
  bool posed = false;      // the first pose has been taken
  bool inWorld = false;
  bool shapeDirty = true;  // a collider came, went or was resized
  bool hasShape = false;
  bool kinematic = false;
  float mass = -1;
  float drag = -1, angularDrag = -1, dampingStep = -1;
  int constraints = -1;
  int layer = 0;
  std::vector<int> colliders;  // attached collider slots (solid and triggers), by creation
  struct Child {
    int slot;
    btTransform local;
  };
  std::vector<Child> children;  // what the compound holds
  btCompoundShape compound{false, 0};
  std::unique_ptr<btRigidBody> rigid;
};

// Wakes the sleeping bodies near a solid static collider that moved (a lift, a door).
class BulletPhysics::BodyWaker : public btBroadphaseAabbCallback {
 public:
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (o->getUserIndex() == kBodyKind && !o->isActive()) o->activate(true);
    return true;
  }
};

namespace {
bool Overlap(const btVector3& minA, const btVector3& maxA, const btVector3& minB, const btVector3& maxB) {
  return minA.x() <= maxB.x() && minB.x() <= maxA.x() && minA.y() <= maxB.y() && minB.y() <= maxA.y() &&
         minA.z() <= maxB.z() && minB.z() <= maxA.z();
}

// The collider slot a layer tree's leaf stands for.
int SlotOf(const btDbvtNode* leaf) { return static_cast<int>(reinterpret_cast<intptr_t>(leaf->data)); }
}  // namespace

bool BulletPhysics::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  return physics_.NeedsPair(*static_cast<const btCollisionObject*>(a->m_clientObject),
                            *static_cast<const btCollisionObject*>(b->m_clientObject));
}

// ---------------------------------------------------------------- set-up

BulletPhysics::BulletPhysics(SceneGraph&) {
  std::fill(std::begin(layerMasks_), std::end(layerMasks_), ~0u);
  RefreshLayers();  // reads the layer configuration at start
  queryObject_.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  queryObject_.setUserIndex(kNone);
  treeStack_.reserve(128);  // deeper than any tree the walks meet
}

BulletPhysics::~BulletPhysics() {
  // The world removes everything before it lets its physics go; whatever is left is
  // taken out of Bullet before Bullet goes.
  if (dynamics_) {
    for (auto& e : colliders_)
      if (e->inBullet) dynamics_->removeCollisionObject(&e->bullet);
    for (auto& b : bodies_)
      if (b && b->inWorld) dynamics_->removeRigidBody(b->rigid.get());
  }
  for (auto& e : colliders_)
    if (e->collider) e->collider->registration() = {};
  for (auto& b : bodies_)
    if (b) b->body->registration() = {};
  dynamics_.reset();
  solver_.reset();
  broadphase_.reset();
  dispatcher_.reset();
  configuration_.reset();
}

void BulletPhysics::EnsureWorld() {
  if (dynamics_) return;
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 1024;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
  configuration_ = std::make_unique<btDefaultCollisionConfiguration>(info);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                        configuration_.get());
  dynamics_->setGravity(ToBullet(gravity_));
  // Colliders are static objects whose boxes are refreshed when they move, not every step.
  dynamics_->setForceUpdateAllAabbs(false);
}

void BulletPhysics::RefreshLayers() {
  const uint32_t version = Layers::version();
  if (version == layersVersion_) return;
  layersVersion_ = version;
  bool changed = false;
  for (int i = 0; i < Layers::kCount; ++i) {
    const uint32_t mask = Layers::CollisionMask(i);
    changed = changed || mask != layerMasks_[i];
    layerMasks_[i] = mask;
  }
  if (!changed || !dynamics_) return;
  // Pairs were filtered with the old matrix.
  for (const Watch& w : watch_) {
    ColliderEntry& e = *colliders_[w.slot];
    ReAdd(e);
    MarkChanged(e);
  }
  for (int slot : bodyOrder_) ReAdd(*bodies_[slot]);
}

// Which broadphase pairs reach Bullet's narrowphase and solver: dynamic bodies against
// solid static colliders and other bodies. Collider pairs are tested by FindContacts.
bool BulletPhysics::NeedsPair(const btCollisionObject& a, const btCollisionObject& b) const {
  const int ka = a.getUserIndex(), kb = b.getUserIndex();
  if (ka == kBodyKind && kb == kBodyKind) {
    const BodyEntry& x = *bodies_[a.getUserIndex2()];
    const BodyEntry& y = *bodies_[b.getUserIndex2()];
    return x.hasShape && y.hasShape && (!x.kinematic || !y.kinematic) && Interacts(x.layer, y.layer);
  }
  const btCollisionObject* bodyObject = ka == kBodyKind ? &a : (kb == kBodyKind ? &b : nullptr);
  const btCollisionObject* colliderObject = ka == kColliderKind ? &a : (kb == kColliderKind ? &b : nullptr);
  if (!bodyObject || !colliderObject) return false;
  const BodyEntry& body = *bodies_[bodyObject->getUserIndex2()];
  const ColliderEntry& c = *colliders_[colliderObject->getUserIndex2()];
  return body.hasShape && !body.kinematic && !c.isTrigger && c.body < 0 && Interacts(body.layer, c.layer);
}

void BulletPhysics::ReAdd(ColliderEntry& e) {
  if (!e.collider) return;
  if (e.inBullet) dynamics_->removeCollisionObject(&e.bullet);
  e.inBullet = !e.isTrigger;
  if (e.inBullet)
    dynamics_->addCollisionObject(&e.bullet, btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
}

void BulletPhysics::ReAdd(BodyEntry& b) {
  if (b.inWorld) dynamics_->removeRigidBody(b.rigid.get());
  dynamics_->addRigidBody(b.rigid.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
  b.inWorld = true;
}

// ---------------------------------------------------------------- colliders

void BulletPhysics::AddCollider(Collider& collider) {
  EnsureWorld();
  int slot;
  if (!freeColliders_.empty()) {
    slot = freeColliders_.back();
    freeColliders_.pop_back();
  } else {
    slot = static_cast<int>(colliders_.size());
    colliders_.push_back(std::make_unique<ColliderEntry>());
  }
  ColliderEntry& e = *colliders_[slot];
  e.collider = &collider;
  e.transform = &collider.transform();
  e.owner = &collider.gameObject();
  e.id = collider.instanceId();
  e.serial = ++serials_;
  e.slot = slot;
  e.layer = e.owner->layer();
  e.isTrigger = collider.isTrigger();
  e.shapeDirty = false;
  e.changed = false;
  e.body = -1;
  e.watch = static_cast<int>(watch_.size());
  watch_.push_back({e.transform, e.owner, e.transform->version(), e.layer, -1, slot});
  e.transform->AddWatcher();
  e.bullet.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                             (e.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
  e.bullet.setUserIndex(kColliderKind);
  e.bullet.setUserIndex2(slot);
  e.bullet.setFriction(0.6f);
  // Asleep, so that Bullet's own box refresh passes it by; moves refresh it.
  e.bullet.forceActivationState(ISLAND_SLEEPING);
  UpdateGeometry(e);
  Attach(e, FindBody(*e.transform));
  e.inBullet = false;
  ReAdd(e);
  collider.registration().slot = slot;
  collider.registration().serial = e.serial;
}

void BulletPhysics::RemoveCollider(Collider& collider) {
  const int slot = collider.registration().slot;
  if (slot < 0 || slot >= static_cast<int>(colliders_.size()) || colliders_[slot]->collider != &collider) return;
  ColliderEntry& e = *colliders_[slot];
  // Its contacts end; the other sides hear of it at the next step (or when it is freed).
  contacts_.Remove(slot, [&](const TriggerContacts::Side& survivor, const TriggerContacts::Side&) {
    if (survivor.slot == awaitingEnter_.slot && survivor.serial == awaitingEnter_.serial &&
        awaitingEnter_.otherId == e.id)
      return;  // it never heard the enter
    pendingExits_.push_back({survivor, Ref<Collider>(&collider), e.id});
  });
  // A collider that left hears nothing more.
  auto owedToIt = [&](const PendingExit& x) { return x.survivor.slot == slot && x.survivor.serial == e.serial; };
  std::erase_if(pendingExits_, owedToIt);
  for (PendingExit& x : deliveringExits_)
    if (owedToIt(x)) x.leaving = nullptr;
  if (e.inBullet) dynamics_->removeCollisionObject(&e.bullet);
  e.inBullet = false;
  Unplace(e);
  Attach(e, -1);
  // Swap-remove: the scan order is not an outcome (contacts are kept sorted).
  watch_[e.watch] = watch_.back();
  colliders_[watch_[e.watch].slot]->watch = e.watch;
  watch_.pop_back();
  e.transform->RemoveWatcher();
  e.collider = nullptr;
  e.transform = nullptr;
  e.owner = nullptr;
  e.serial = 0;
  e.watch = -1;
  e.changed = false;
  e.shapeDirty = false;
  freeColliders_.push_back(slot);
  collider.registration().slot = -1;
  collider.registration().serial = 0;
}

void BulletPhysics::ColliderChanged(Collider& collider) {
  const int slot = collider.registration().slot;
  if (slot < 0 || slot >= static_cast<int>(colliders_.size()) || colliders_[slot]->collider != &collider) return;
  ColliderEntry& e = *colliders_[slot];
  if (e.shapeDirty) return;
  e.shapeDirty = true;
  dirty_.push_back(slot);
}

void BulletPhysics::ColliderDestroyed(Collider& collider) {
  // The exits naming it are delivered while it still exists.
  auto names = [&](const PendingExit& x) { return x.leaving.Get() == &collider; };
  if (std::none_of(pendingExits_.begin(), pendingExits_.end(), names) &&
      std::none_of(deliveringExits_.begin(), deliveringExits_.end(), names))
    return;
  std::vector<PendingExit> now;
  for (PendingExit& x : deliveringExits_)
    if (names(x)) {
      now.push_back(x);
      x.leaving = nullptr;
    }
  for (const PendingExit& x : pendingExits_)
    if (names(x)) now.push_back(x);
  std::erase_if(pendingExits_, names);
  std::sort(now.begin(), now.end(), [](const PendingExit& a, const PendingExit& b) {
    return Upper(a.survivor.id, a.leavingId) < Upper(b.survivor.id, b.leavingId) ||
           (Upper(a.survivor.id, a.leavingId) == Upper(b.survivor.id, b.leavingId) &&
            Lower(a.survivor.id, a.leavingId) < Lower(b.survivor.id, b.leavingId));
  });
  for (PendingExit& x : now) DeliverExit(x);
}

void BulletPhysics::SyncColliders(bool full) {
  // Back-to-back queries with nothing moved or changed in between need no scan.
  if (!full && dirty_.empty() && Transform::watchedChangeCount() == syncedChanges_) return;
  if (full) RefreshLayers();
  for (int slot : dirty_) {
    ColliderEntry& e = *colliders_[slot];
    if (!e.collider || !e.shapeDirty) continue;
    e.shapeDirty = false;
    UpdateGeometry(e);
    const bool trigger = e.collider->isTrigger();
    if (trigger != e.isTrigger) {
      e.isTrigger = trigger;
      e.bullet.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
      ReAdd(e);
      if (e.body >= 0) bodies_[e.body]->shapeDirty = true;
    }
  }
  dirty_.clear();
  const bool bodiesChanged = full && syncedEpoch_ != bodyEpoch_;
  if (full) syncedEpoch_ = bodyEpoch_;
  for (size_t i = 0; i < watch_.size(); ++i) {
    Watch& w = watch_[i];
    const bool moved = w.transform->version() != w.version;
    if (moved) UpdateGeometry(*colliders_[w.slot]);  // also refreshes w.version and the tree
    else if (w.owner->layer() != w.treeLayer) Place(*colliders_[w.slot]);
    if (!full) continue;
    bool refilter = false;
    if (const int layer = w.owner->layer(); layer != w.layer) {
      w.layer = layer;
      colliders_[w.slot]->layer = layer;
      refilter = true;
    }
    if (moved || bodiesChanged) {
      ColliderEntry& e = *colliders_[w.slot];
      const int body = FindBody(*e.transform);
      if (body != e.body) {
        Attach(e, body);
        refilter = true;
      }
    }
    if (refilter) {
      ColliderEntry& e = *colliders_[w.slot];
      ReAdd(e);
      MarkChanged(e);
    }
  }
  syncedChanges_ = Transform::watchedChangeCount();
}

void BulletPhysics::UpdateGeometry(ColliderEntry& e) {
  e.geometry = e.collider->WorldGeometry();
  watch_[e.watch].version = e.transform->version();
  const bool reshaped = e.shape.Fit(e.geometry);
  if (reshaped) e.bullet.setCollisionShape(e.shape.get());
  e.bullet.setWorldTransform(ToBullet(e.geometry.position, e.geometry.rotation));
  Place(e);
  if (e.inBullet) {
    // Cached pair algorithms were made for the old shape.
    if (reshaped) broadphase_->getOverlappingPairCache()->cleanProxyFromPairs(e.bullet.getBroadphaseHandle(), dispatcher_.get());
    const btBroadphaseProxy* proxy = e.bullet.getBroadphaseHandle();
    btVector3 min = proxy->m_aabbMin, max = proxy->m_aabbMax;
    dynamics_->updateSingleAabb(&e.bullet);
    if (!bodyOrder_.empty() && !e.isTrigger && e.body < 0) {
      // Where it was and where it is: a body resting on it must not stay asleep in the air.
      min.setMin(proxy->m_aabbMin);
      max.setMax(proxy->m_aabbMax);
      BodyWaker waker;
      broadphase_->aabbTest(min, max, waker);
    }
  }
  if (reshaped && e.body >= 0) bodies_[e.body]->shapeDirty = true;
  MarkChanged(e);
}

void BulletPhysics::MarkChanged(ColliderEntry& e) {
  if (e.changed) return;
  e.changed = true;
  e.changedOrder = static_cast<uint32_t>(changed_.size());
  changed_.emplace_back(e.slot, e.serial);
}

int BulletPhysics::FindBody(const Transform& t) const {
  if (bodyByTransform_.empty()) return -1;
  for (const Transform* p = &t; p; p = p->parent()) {
    auto it = std::lower_bound(bodyByTransform_.begin(), bodyByTransform_.end(), p,
                               [](const std::pair<const Transform*, int>& e, const Transform* key) { return e.first < key; });
    if (it != bodyByTransform_.end() && it->first == p) return it->second;
  }
  return -1;
}

void BulletPhysics::Attach(ColliderEntry& e, int body) {
  if (e.body == body) return;
  if (e.body >= 0) {
    BodyEntry& old = *bodies_[e.body];
    std::erase(old.colliders, e.slot);
    old.shapeDirty = true;
  }
  e.body = body;
  if (body < 0) return;
  BodyEntry& b = *bodies_[body];
  auto it = std::lower_bound(b.colliders.begin(), b.colliders.end(), e.id,
                             [&](int slot, uint64_t id) { return colliders_[slot]->id < id; });
  b.colliders.insert(it, e.slot);
  b.shapeDirty = true;
}

void BulletPhysics::Place(ColliderEntry& e) {
  btVector3 min, max;
  e.shape.get()->getAabb(e.bullet.getWorldTransform(), min, max);
  // The slack Bullet gives a broadphase box: a volume that touches another lies inside it.
  const btVector3 slack(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  e.aabbMin = min - slack;
  e.aabbMax = max + slack;
  btDbvtVolume box = btDbvtVolume::FromMM(e.aabbMin, e.aabbMax);
  const int layer = e.owner->layer();
  Watch& w = watch_[e.watch];
  if (e.leaf && w.treeLayer == layer) {
    // Nothing while it stays inside its widened box.
    if (trees_[layer].update(e.leaf, box, kTreeMargin)) reinserted_ |= 1u << layer;
    return;
  }
  Unplace(e);
  box.Expand(btVector3(kTreeMargin, kTreeMargin, kTreeMargin));
  e.leaf = trees_[layer].insert(box, reinterpret_cast<void*>(static_cast<intptr_t>(e.slot)));
  w.treeLayer = layer;
  ++treeCounts_[layer];
  ++treeInserts_[layer];
  treeLayers_ |= 1u << layer;
  reinserted_ |= 1u << layer;
}

void BulletPhysics::Unplace(ColliderEntry& e) {
  if (!e.leaf) return;
  Watch& w = watch_[e.watch];
  trees_[w.treeLayer].remove(e.leaf);
  e.leaf = nullptr;
  if (--treeCounts_[w.treeLayer] == 0) treeLayers_ &= ~(1u << w.treeLayer);
  w.treeLayer = -1;
}

template <class Opens, class Leaf>
bool BulletPhysics::WalkTrees(uint32_t layers, Opens opens, Leaf leaf) {
  for (layers &= treeLayers_; layers; layers &= layers - 1) {
    const btDbvt& tree = trees_[std::countr_zero(layers)];
    treeStack_.clear();
    treeStack_.push_back(tree.m_root);
    while (!treeStack_.empty()) {
      const btDbvtNode* n = treeStack_.back();
      treeStack_.pop_back();
      if (!opens(n->volume)) continue;
      if (n->isinternal()) {
        treeStack_.push_back(n->childs[0]);
        treeStack_.push_back(n->childs[1]);
      } else if (leaf(*colliders_[SlotOf(n)])) {
        return true;
      }
    }
  }
  return false;
}

void BulletPhysics::CollectCandidates(const btVector3& min, const btVector3& max, uint32_t layers) {
  candidates_.clear();
  const btDbvtVolume box = btDbvtVolume::FromMM(min, max);
  WalkTrees(
      layers, [&](const btDbvtVolume& v) { return Intersect(v, box); },
      [&](const ColliderEntry& e) {
        if (Overlap(min, max, e.aabbMin, e.aabbMax)) candidates_.push_back(e.slot);
        return false;
      });
}

bool BulletPhysics::Touching(const btCollisionObject& a, const btCollisionObject& b) {
  btCollisionObjectWrapper wa(nullptr, a.getCollisionShape(), &a, a.getWorldTransform(), -1, -1);
  btCollisionObjectWrapper wb(nullptr, b.getCollisionShape(), &b, b.getWorldTransform(), -1, -1);
  btCollisionAlgorithm* algorithm = dispatcher_->findAlgorithm(&wa, &wb, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
  if (!algorithm) return false;
  TouchResult result(&wa, &wb);
  algorithm->processCollision(&wa, &wb, dynamics_->getDispatchInfo(), &result);
  algorithm->~btCollisionAlgorithm();
  dispatcher_->freeCollisionAlgorithm(algorithm);
  return result.touching;
}

// ---------------------------------------------------------------- bodies

void BulletPhysics::AddBody(Rigidbody& body) {
  EnsureWorld();
  int slot;
  if (!freeBodies_.empty()) {
    slot = freeBodies_.back();
    freeBodies_.pop_back();
  } else {
    slot = static_cast<int>(bodies_.size());
    bodies_.emplace_back();
  }
  auto entry = std::make_unique<BodyEntry>();
  entry->body = &body;
  entry->transform = &body.transform();
  entry->owner = &body.gameObject();
  entry->id = body.instanceId();
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &emptyShape_, btVector3(0, 0, 0));
  info.m_friction = 0.6f;
  entry->rigid = std::make_unique<btRigidBody>(info);
  entry->rigid->setUserIndex(kBodyKind);
  entry->rigid->setUserIndex2(slot);
  bodies_[slot] = std::move(entry);
  bodyOrder_.push_back(slot);
  const std::pair<const Transform*, int> key{&body.transform(), slot};
  bodyByTransform_.insert(std::lower_bound(bodyByTransform_.begin(), bodyByTransform_.end(), key), key);
  ++bodyEpoch_;  // colliders on it and below join it at the next step
  body.registration().slot = slot;
}

void BulletPhysics::RemoveBody(Rigidbody& body) {
  const int slot = body.registration().slot;
  if (slot < 0 || slot >= static_cast<int>(bodies_.size()) || !bodies_[slot] || bodies_[slot]->body != &body) return;
  BodyEntry& b = *bodies_[slot];
  if (b.inWorld) dynamics_->removeRigidBody(b.rigid.get());
  // Its colliders are static from now on (or join a body above at the next step).
  for (int s : b.colliders) {
    ColliderEntry& c = *colliders_[s];
    c.body = -1;
    ReAdd(c);
    MarkChanged(c);
  }
  std::erase(bodyOrder_, slot);
  std::erase_if(bodyByTransform_, [slot](const auto& e) { return e.second == slot; });
  bodies_[slot].reset();
  freeBodies_.push_back(slot);
  ++bodyEpoch_;
  body.registration().slot = -1;
}

btTransform BulletPhysics::LocalPose(const BodyEntry& b, const ColliderEntry& c) const {
  if (c.transform == b.transform) {
    // On the body's own object: the centre, scaled; no rounding through world poses.
    return btTransform(btQuaternion::getIdentity(),
                       ToBullet(Vector3::Scale(b.transform->lossyScale(), c.collider->center())));
  }
  const Quaternion toBody = Quaternion::Inverse(b.transform->rotation());
  return ToBullet(toBody * (c.geometry.position - b.transform->position()), toBody * c.geometry.rotation);
}

// Keeps the compound in line with the body's solid colliders; true when it was rebuilt.
bool BulletPhysics::UpdateShape(BodyEntry& b) {
  bool same = !b.shapeDirty;
  size_t n = 0;
  for (int s : b.colliders) {
    if (!same) break;
    const ColliderEntry& c = *colliders_[s];
    if (c.isTrigger) continue;
    if (n >= b.children.size() || b.children[n].slot != s || !Near(b.children[n].local, LocalPose(b, c))) same = false;
    ++n;
  }
  if (same && n == b.children.size()) return false;
  while (b.compound.getNumChildShapes() > 0) b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
  b.children.clear();
  for (int s : b.colliders) {
    const ColliderEntry& c = *colliders_[s];
    if (c.isTrigger) continue;
    const btTransform local = LocalPose(b, c);
    b.compound.addChildShape(local, c.shape.get());
    b.children.push_back({s, local});
  }
  b.shapeDirty = false;
  b.hasShape = !b.children.empty();
  b.rigid->setCollisionShape(b.hasShape ? static_cast<btCollisionShape*>(&b.compound) : &emptyShape_);
  return true;
}

void BulletPhysics::ApplySettings(BodyEntry& b, float dt) {
  Rigidbody& rb = *b.body;
  btRigidBody& r = *b.rigid;
  const bool kinematic = rb.isKinematic();
  const float mass = std::max(1e-7f, rb.mass());
  const int layer = b.owner->layer();
  const bool first = !b.inWorld;
  bool reAdd = first || kinematic != b.kinematic || layer != b.layer;
  if (UpdateShape(b)) reAdd = true;  // pairs and their algorithms were made for the old shape
  b.layer = layer;
  if (first || kinematic != b.kinematic) {
    int flags = r.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) {
      r.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
      r.forceActivationState(DISABLE_DEACTIVATION);
    } else {
      r.setCollisionFlags(flags);
      r.forceActivationState(ACTIVE_TAG);
      r.setDeactivationTime(0);
    }
  }
  if (reAdd || mass != b.mass) {
    btVector3 inertia(0, 0, 0);
    if (!kinematic && b.hasShape) b.compound.calculateLocalInertia(mass, inertia);
    r.setMassProps(kinematic ? 0.0f : mass, inertia);
    r.updateInertiaTensor();
    b.mass = mass;
  }
  b.kinematic = kinematic;
  // Gravity: set on each body so that sleeping ones follow a change too.
  const bool useGravity = rb.useGravity();
  r.setFlags(useGravity ? (r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) : (r.getFlags() | BT_DISABLE_WORLD_GRAVITY));
  const btVector3 g = useGravity && !kinematic ? ToBullet(gravity_) : btVector3(0, 0, 0);
  if (r.getGravity() != g) r.setGravity(g);
  const float drag = std::max(0.0f, rb.drag()), angularDrag = std::max(0.0f, rb.angularDrag());
  if (drag != b.drag || angularDrag != b.angularDrag || dt != b.dampingStep) {
    // Bullet scales velocity by (1 - d)^dt each step; this d makes that 1 / (1 + drag dt).
    auto damping = [dt](float k) { return k <= 0 ? 0.0f : 1.0f - std::pow(1.0f + dt * k, -1.0f / dt); };
    r.setDamping(damping(drag), damping(angularDrag));
    b.drag = drag;
    b.angularDrag = angularDrag;
    b.dampingStep = dt;
  }
  if (const int c = rb.constraints(); c != b.constraints) {
    using K = RigidbodyConstraints;
    r.setLinearFactor(btVector3((c & K::FreezePositionX) ? 0 : 1, (c & K::FreezePositionY) ? 0 : 1,
                                (c & K::FreezePositionZ) ? 0 : 1));
    r.setAngularFactor(btVector3((c & K::FreezeRotationX) ? 0 : 1, (c & K::FreezeRotationY) ? 0 : 1,
                                 (c & K::FreezeRotationZ) ? 0 : 1));
    b.constraints = c;
  }
  if (reAdd) ReAdd(b);
}

void BulletPhysics::ApplyRequests(BodyEntry& b, float dt) {
  Rigidbody& rb = *b.body;
  Rigidbody::Requests& q = rb.requests();
  btRigidBody& r = *b.rigid;
  const float maxSpin = rb.maxAngularVelocity();
  if (b.kinematic) {
    q = {};
    return;
  }
  if (q.sleep) {
    r.setLinearVelocity(btVector3(0, 0, 0));
    r.setAngularVelocity(btVector3(0, 0, 0));
    r.forceActivationState(ISLAND_SLEEPING);
    q = {};
    return;
  }
  const Vector3 zero;
  const bool pushed = q.force != zero || q.acceleration != zero || q.impulse != zero || q.velocityChange != zero ||
                      q.torque != zero || q.angularAcceleration != zero || q.angularImpulse != zero ||
                      q.angularVelocityChange != zero;
  if (pushed || q.velocitySet || q.angularVelocitySet || q.wake) {
    const float invMass = 1.0f / b.mass;
    btVector3 v = q.velocitySet ? ToBullet(rb.velocity()) : r.getLinearVelocity();
    v += ToBullet((q.force * invMass + q.acceleration) * dt + q.impulse * invMass + q.velocityChange) *
         r.getLinearFactor();
    btVector3 w = q.angularVelocitySet ? ToBullet(rb.angularVelocity()) : r.getAngularVelocity();
    w += (r.getInvInertiaTensorWorld() * ToBullet(q.torque * dt + q.angularImpulse) +
          ToBullet(q.angularAcceleration * dt + q.angularVelocityChange)) *
         r.getAngularFactor();
    r.setLinearVelocity(v);
    r.setAngularVelocity(w);
    r.activate(true);
  }
  q = {};
  const btVector3 w = r.getAngularVelocity();
  if (w.length2() > maxSpin * maxSpin) r.setAngularVelocity(w * (maxSpin / w.length()));
}

void BulletPhysics::SyncBodies(float dt) {
  for (int slot : bodyOrder_) {
    BodyEntry& b = *bodies_[slot];
    ApplySettings(b, dt);
    const uint32_t version = b.transform->version();
    if (!b.posed || version != b.version) {
      // Moved by the game: a kinematic body follows (its velocity is inferred), a dynamic one jumps.
      const btTransform pose = ToBullet(b.transform->position(), b.transform->rotation());
      b.rigid->setWorldTransform(pose);
      if (!b.kinematic || !b.posed) b.rigid->setInterpolationWorldTransform(pose);
      if (!b.kinematic && b.posed) b.rigid->activate(true);
      dynamics_->updateSingleAabb(b.rigid.get());
      b.version = version;
      b.posed = true;
    }
    ApplyRequests(b, dt);
  }
}

void BulletPhysics::WriteBackBodies() {
  for (int slot : bodyOrder_) {
    BodyEntry& b = *bodies_[slot];
    if (b.kinematic) continue;  // its transform leads
    btRigidBody& r = *b.rigid;
    const float maxSpin = b.body->maxAngularVelocity();
    if (const btVector3 w = r.getAngularVelocity(); w.length2() > maxSpin * maxSpin)
      r.setAngularVelocity(w * (maxSpin / w.length()));
    if (r.isActive()) {
      const btTransform& pose = r.getWorldTransform();
      b.transform->SetPositionAndRotation(FromBullet(pose.getOrigin()), FromBullet(pose.getRotation()));
      b.version = b.transform->version();
    }
    b.body->StoreSimulated(FromBullet(r.getLinearVelocity()), FromBullet(r.getAngularVelocity()),
                           r.getActivationState() == ISLAND_SLEEPING);
  }
}

void BulletPhysics::SetGravity(Vector3 gravity) {
  gravity_ = gravity;
  if (dynamics_) dynamics_->setGravity(ToBullet(gravity));
}

// ---------------------------------------------------------------- step and contacts

void BulletPhysics::Step(SceneGraph&, float fixedSeconds) {
  if (!dynamics_) return;  // nothing ever registered
  SyncColliders(true);
  if (!bodyOrder_.empty()) {
    SyncBodies(fixedSeconds);
    dynamics_->stepSimulation(fixedSeconds, 0, fixedSeconds);
    WriteBackBodies();
    SyncColliders(false);  // colliders follow the bodies they belong to
  } else {
    broadphase_->calculateOverlappingPairs(dispatcher_.get());  // keeps the tree tuned
  }
  // Keeps the trees whose leaves were re-inserted balanced: built anew after a batch of
  // new colliders (a level's track, whose one-by-one inserts make a poor tree for long
  // rays), else a leaf a step, as Bullet does with its own tree.
  for (uint32_t layers = reinserted_ & treeLayers_; layers; layers &= layers - 1) {
    const int layer = std::countr_zero(layers);
    btDbvt& tree = trees_[layer];
    if (treeInserts_[layer] >= 16 && treeInserts_[layer] * 4 >= tree.m_leaves) tree.optimizeTopDown();
    else tree.optimizeIncremental(1);
    treeInserts_[layer] = 0;
  }
  reinserted_ = 0;
  FindContacts();
  DeliverEvents();
}

void BulletPhysics::FindContacts() {
  contacts_.BeginPass([this](int slot) { return colliders_[slot]->changed; });
  for (size_t i = 0; i < changed_.size(); ++i) {
    const auto [slot, serial] = changed_[i];
    ColliderEntry& e = *colliders_[slot];
    if (!e.collider || e.serial != serial) continue;
    // Only the layers it interacts with; boxes that do not overlap cannot touch.
    CollectCandidates(e.aabbMin, e.aabbMax, layerMasks_[e.layer]);
    for (int o : candidates_) {
      if (o == slot) continue;
      const ColliderEntry& f = *colliders_[o];
      if (f.changed && f.changedOrder < e.changedOrder) continue;  // tested from f's side already
      if (!(e.isTrigger || f.isTrigger) || e.owner == f.owner || (e.body >= 0 && e.body == f.body) ||
          !Interacts(e.layer, f.layer))
        continue;
      if (Touching(e.bullet, f.bullet)) contacts_.Touch({slot, e.serial, e.id}, {o, f.serial, f.id});
    }
  }
  for (const auto& [slot, serial] : changed_) colliders_[slot]->changed = false;
  changed_.clear();
  contacts_.EndPass(events_);
}

bool BulletPhysics::Valid(const TriggerContacts::Side& s) const {
  return s.slot >= 0 && s.slot < static_cast<int>(colliders_.size()) && colliders_[s.slot]->collider &&
         colliders_[s.slot]->serial == s.serial;
}

void BulletPhysics::DeliverEvents() {
  if (!pendingExits_.empty()) {
    std::swap(pendingExits_, deliveringExits_);
    std::sort(deliveringExits_.begin(), deliveringExits_.end(), [](const PendingExit& a, const PendingExit& b) {
      const uint64_t la = Lower(a.survivor.id, a.leavingId), lb = Lower(b.survivor.id, b.leavingId);
      return la < lb || (la == lb && Upper(a.survivor.id, a.leavingId) < Upper(b.survivor.id, b.leavingId));
    });
    // By index: callbacks may mark entries delivered, never add any here.
    for (size_t i = 0; i < deliveringExits_.size(); ++i) DeliverExit(deliveringExits_[i]);
    deliveringExits_.clear();
  }
  using Kind = TriggerContacts::Kind;
  for (size_t i = 0; i < events_.size(); ++i) {
    const TriggerContacts::Event ev = events_[i];
    if (!Valid(ev.a) || !Valid(ev.b)) continue;
    if (ev.kind == Kind::Enter) awaitingEnter_ = {ev.b.slot, ev.b.serial, ev.a.id};
    Deliver(ev.kind, ev.a, *colliders_[ev.b.slot]->collider, &ev.b, nullptr);
    awaitingEnter_ = {};
    if (!Valid(ev.a) || !Valid(ev.b)) continue;
    Deliver(ev.kind, ev.b, *colliders_[ev.a.slot]->collider, &ev.a, nullptr);
  }
  events_.clear();
}

void BulletPhysics::DeliverExit(PendingExit& exit) {
  Ref<Collider> leaving = std::move(exit.leaving);  // taken: a nested flush will not repeat it
  exit.leaving = nullptr;
  Collider* other = leaving.Get();
  if (!other || !Valid(exit.survivor)) return;
  Deliver(TriggerContacts::Kind::Exit, exit.survivor, *other, nullptr, &leaving);
}

void BulletPhysics::Deliver(TriggerContacts::Kind kind, const TriggerContacts::Side& self, Collider& other,
                            const TriggerContacts::Side* otherSide, const Ref<Collider>* otherRef) {
  GameObject* owner = colliders_[self.slot]->owner;
  CallObject(kind, *owner, other, self, otherSide, otherRef);
  // A collider of a body on a parent object tells the body's object too.
  if (!Valid(self)) return;
  const int body = colliders_[self.slot]->body;
  if (body >= 0 && bodies_[body] && bodies_[body]->owner != colliders_[self.slot]->owner)
    CallObject(kind, *bodies_[body]->owner, other, self, otherSide, otherRef);
}

void BulletPhysics::CallObject(TriggerContacts::Kind kind, GameObject& object, Collider& other,
                               const TriggerContacts::Side& self, const TriggerContacts::Side* otherSide,
                               const Ref<Collider>* otherRef) {
  // While `self` is registered its object (and the body's object above it) exists, so the
  // list is read afresh after every call; a component added or removed by a callback may
  // or may not hear this event.
  const auto& components = object.components();
  for (size_t i = 0; i < components.size(); ++i) {
    Component* c = components[i].get();
    if (!c->IsAlive()) continue;
    switch (kind) {
      case TriggerContacts::Kind::Enter: c->OnTriggerEnter(other); break;
      case TriggerContacts::Kind::Stay: c->OnTriggerStay(other); break;
      case TriggerContacts::Kind::Exit: c->OnTriggerExit(other); break;
    }
    // Stop as soon as either side has left (or been destroyed) in a callback.
    if (!Valid(self) || (otherSide ? !Valid(*otherSide) : !otherRef->Get())) return;
  }
}

// ---------------------------------------------------------------- queries

bool BulletPhysics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t mask, RaycastHit& hit) {
  if (!dynamics_ || watch_.empty() || !(maxDistance > 0) || !Finite(origin) || !Finite(direction)) return false;
  const Vector3 dir = direction.Normalized();
  if (dir == Vector3::zero()) return false;
  SyncColliders(false);
  const float length = std::min(maxDistance, kMaxRayLength);
  // The trees of the mask's layers; a node whose box the ray enters beyond the nearest
  // hit so far cannot hold a nearer one (every box holds its volume with some slack).
  const btVector3 from = ToBullet(origin);
  btVector3 inverse;
  for (int i = 0; i < 3; ++i) inverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir[i];
  // Per axis, the side of a box the ray comes in through and the one it leaves by.
  const int ix = inverse.x() < 0, iy = inverse.y() < 0, iz = inverse.z() < 0;
  auto enters = [&](const btDbvtVolume& v, float reach) {
    const btVector3* side[2] = {&v.Mins(), &v.Maxs()};
    const float enter = std::max({0.0f, (side[ix]->x() - from.x()) * inverse.x(),
                                  (side[iy]->y() - from.y()) * inverse.y(), (side[iz]->z() - from.z()) * inverse.z()});
    const float exit = std::min({reach, (side[1 - ix]->x() - from.x()) * inverse.x(),
                                 (side[1 - iy]->y() - from.y()) * inverse.y(), (side[1 - iz]->z() - from.z()) * inverse.z()});
    return enter <= exit;
  };
  int best = -1;
  uint64_t bestId = 0;
  ShapeRayHit nearest;
  auto reach = [&] { return best < 0 ? length : nearest.distance; };
  WalkTrees(
      mask, [&](const btDbvtVolume& v) { return enters(v, reach()); },
      [&](const ColliderEntry& e) {
        if (!e.collider || !((mask >> e.owner->layer()) & 1u)) return false;
        ShapeRayHit h;
        if (!ShapeRaycast::Cast(e.geometry, origin, dir, reach(), h)) return false;
        // Ties go to the older collider.
        if (best < 0 || h.distance < nearest.distance || (h.distance == nearest.distance && e.id < bestId)) {
          best = e.slot;
          bestId = e.id;
          nearest = h;
        }
        return false;
      });
  if (best < 0) return false;
  hit.collider = colliders_[best]->collider;
  hit.distance = nearest.distance;
  hit.point = origin + dir * nearest.distance;
  hit.normal = nearest.normal;
  return true;
}

bool BulletPhysics::AnyNear(Vector3 min, Vector3 max, uint32_t mask) {
  if (!dynamics_ || watch_.empty()) return false;  // as a ray would find
  if (!Finite(min) || !Finite(max)) return true;    // the exact query decides
  SyncColliders(false);  // as the exact query would, so the step sees the same order of changes
  const btVector3 low = ToBullet(min), high = ToBullet(max);
  const btDbvtVolume box = btDbvtVolume::FromMM(low, high);
  return WalkTrees(
      mask, [&](const btDbvtVolume& v) { return Intersect(v, box); },
      [&](const ColliderEntry& e) {
        return e.collider && ((mask >> e.owner->layer()) & 1u) && Overlap(low, high, e.aabbMin, e.aabbMax);
      });
}

void BulletPhysics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, uint32_t mask,
                               std::vector<Collider*>& results) {
  results.clear();
  if (!dynamics_ || watch_.empty() || !Finite(center) || !Finite(halfExtents)) return;
  SyncColliders(false);
  ColliderGeometry g;
  g.shape = ColliderShape::Box;
  g.halfExtents = {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
  if (queryShape_.Fit(g)) queryObject_.setCollisionShape(queryShape_.get());
  queryObject_.setWorldTransform(ToBullet(center, orientation.Normalized()));
  btVector3 min, max;
  queryShape_.get()->getAabb(queryObject_.getWorldTransform(), min, max);
  CollectCandidates(min, max, mask);
  for (int slot : candidates_) {
    const ColliderEntry& e = *colliders_[slot];
    if (!e.collider || !((mask >> e.owner->layer()) & 1u)) continue;
    if (Touching(queryObject_, e.bullet)) results.push_back(e.collider);
  }
  std::sort(results.begin(), results.end(),
            [](const Collider* a, const Collider* b) { return a->instanceId() < b->instanceId(); });
}

}  // namespace rs
