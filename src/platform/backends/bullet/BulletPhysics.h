#pragma once
// The physics system on Bullet: every registered collider is a static Bullet collision
// object that follows its transform, kept in a box tree of its layer that ray casts,
// box overlaps and trigger contacts walk for the layers they can see (Bullet's
// closest-point tests decide whether two volumes touch; ray casts are exact per shape).
// Bullet's own broadphase holds only what its solver can use: bodies and solid
// colliders. Rigid bodies are Bullet rigid bodies in a discrete dynamics world; a
// body's shape is a compound of its solid colliders. Solid static colliders stop
// dynamic bodies; trigger pairs never reach the solver.
//
// Each step: colliders catch up with their transforms → bodies take their settings,
// teleports, velocities and forces → Bullet steps → bodies write their poses back →
// colliders moved by them catch up → contacts are re-tested for what moved or changed
// → events are delivered. Queries catch the colliders up first, so they see moves made
// earlier in the same call chain. Steady state allocates nothing: contact lists,
// candidate lists and collider slots are reused.
#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include "platform/backends/bullet/BulletShape.h"
#include "platform/backends/bullet/TriggerContacts.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btConstraintSolver;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace rs {

class GameObject;
class Rigidbody;
class Transform;
class SceneGraph;

class BulletPhysics final : public PhysicsSystem {
 public:
  explicit BulletPhysics(SceneGraph& world);
  ~BulletPhysics() override;

  void Step(SceneGraph& world, float fixedSeconds) override;
  void AddCollider(Collider& collider) override;
  void RemoveCollider(Collider& collider) override;
  void ColliderChanged(Collider& collider) override;
  void ColliderDestroyed(Collider& collider) override;
  void AddBody(Rigidbody& body) override;
  void RemoveBody(Rigidbody& body) override;
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t mask, RaycastHit& hit) override;
  bool AnyNear(Vector3 min, Vector3 max, uint32_t mask) override;
  void OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, uint32_t mask,
                  std::vector<Collider*>& results) override;
  Vector3 gravity() const override { return gravity_; }
  void SetGravity(Vector3 gravity) override;

  /// Collider pairs touching now (trigger contacts).
  size_t contactCount() const { return contacts_.size(); }

 private:
  enum Kind : int { kNone = 0, kColliderKind = 1, kBodyKind = 2 };

  struct ColliderEntry {
    Collider* collider = nullptr;  // null while the slot is free
    const Transform* transform = nullptr;
    GameObject* owner = nullptr;
    uint64_t id = 0;               // the collider's instance id: creation order
    uint32_t serial = 0;           // this registration
    int slot = -1;
    int layer = 0;
    bool isTrigger = false;
    bool shapeDirty = false;       // fields changed since the last sync
    bool changed = false;          // moved, reshaped or re-filtered since the last contact pass
    bool inBullet = false;         // in Bullet's world: solid colliders only (triggers never reach its solver)
    uint32_t changedOrder = 0;
    int body = -1;                 // slot of the body it belongs to; -1 for a static collider
    int watch = -1;                // index in watch_
    ColliderGeometry geometry;     // world volume at the last sync
    BulletShape shape;
    btCollisionObject bullet;
    btVector3 aabbMin, aabbMax;    // the volume's box at the last sync, with Bullet's contact slack
    btDbvtNode* leaf = nullptr;    // in trees_[treeLayer], its box widened by kTreeMargin
  };
  // What a sync reads of each registered collider, packed for a quick scan.
  struct Watch {
    const Transform* transform;
    const GameObject* owner;
    uint32_t version;
    int layer;
    int treeLayer;                 // the layer tree holding it (-1 before its first sync)
    int slot;
  };
  struct BodyEntry;
  struct PendingExit {
    TriggerContacts::Side survivor;
    Ref<Collider> leaving;
    uint64_t leavingId;
  };
  class PairFilter : public btOverlapFilterCallback {
   public:
    explicit PairFilter(const BulletPhysics& physics) : physics_(physics) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

   private:
    const BulletPhysics& physics_;
  };
  class BodyWaker;

  void EnsureWorld();
  void RefreshLayers();
  bool Interacts(int a, int b) const { return (layerMasks_[a] >> b) & 1u; }
  bool NeedsPair(const btCollisionObject& a, const btCollisionObject& b) const;
  void ReAdd(ColliderEntry& e);
  void ReAdd(BodyEntry& b);

  // Colliders.
  void SyncColliders(bool full);
  void UpdateGeometry(ColliderEntry& e);
  void MarkChanged(ColliderEntry& e);
  int FindBody(const Transform& t) const;
  void Attach(ColliderEntry& e, int body);
  void Place(ColliderEntry& e);
  void Unplace(ColliderEntry& e);
  void CollectCandidates(const btVector3& min, const btVector3& max, uint32_t layers);
  // Walks the trees of `layers` depth first: `opens(volume)` says whether a node's box is
  // looked into, `leaf(entry)` sees each leaf's collider and returns true to stop the walk.
  // True when a leaf stopped it.
  template <class Opens, class Leaf>
  bool WalkTrees(uint32_t layers, Opens opens, Leaf leaf);
  bool Touching(const btCollisionObject& a, const btCollisionObject& b);

  // Bodies.
  void SyncBodies(float dt);
  bool UpdateShape(BodyEntry& b);
  btTransform LocalPose(const BodyEntry& b, const ColliderEntry& c) const;
  void ApplySettings(BodyEntry& b, float dt);
  void ApplyRequests(BodyEntry& b, float dt);
  void WriteBackBodies();

  // Contacts.
  void FindContacts();
  void DeliverEvents();
  bool Valid(const TriggerContacts::Side& s) const;
  void DeliverExit(PendingExit& exit);
  void Deliver(TriggerContacts::Kind kind, const TriggerContacts::Side& self, Collider& other,
               const TriggerContacts::Side* otherSide, const Ref<Collider>* otherRef);
  void CallObject(TriggerContacts::Kind kind, GameObject& object, Collider& other, const TriggerContacts::Side& self,
                  const TriggerContacts::Side* otherSide, const Ref<Collider>* otherRef);

  Vector3 gravity_{0, -9.81f, 0};
  uint32_t layersVersion_ = 0;
  uint32_t layerMasks_[32];

  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btConstraintSolver> solver_;
  PairFilter filter_{*this};
  btEmptyShape emptyShape_;  // the shape of a body without solid colliders
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

  std::vector<std::unique_ptr<ColliderEntry>> colliders_;  // slots, reused
  std::vector<int> freeColliders_;
  std::vector<Watch> watch_;      // registered colliders
  std::vector<int> dirty_;        // slots whose fields changed
  uint64_t syncedChanges_ = ~uint64_t{0};  // Transform::watchedChangeCount() at the last collider sync
  std::vector<std::pair<int, uint32_t>> changed_;  // (slot, serial) in the order they changed
  uint32_t serials_ = 0;

  std::vector<std::unique_ptr<BodyEntry>> bodies_;  // slots; null when free
  std::vector<int> freeBodies_;
  std::vector<int> bodyOrder_;    // registered bodies in registration order
  std::vector<std::pair<const Transform*, int>> bodyByTransform_;  // sorted, for lookups
  uint32_t bodyEpoch_ = 1;        // changes whenever a body comes or goes
  uint32_t syncedEpoch_ = 0;      // bodyEpoch_ at the last full sync

  TriggerContacts contacts_;
  std::vector<TriggerContacts::Event> events_;
  std::vector<PendingExit> pendingExits_;
  std::vector<PendingExit> deliveringExits_;
  std::vector<int> candidates_;
  // The registered colliders by layer (their object's layer, kept up to date before
  // every step and query): a query or a contact search walks only the trees of the
  // layers it can see, so a ray on "Obstacle" never walks the gun's stickmen.
  btDbvt trees_[32];
  int treeCounts_[32] = {};
  uint32_t treeLayers_ = 0;       // layers whose tree holds a collider
  uint32_t reinserted_ = 0;       // layers whose tree had a leaf re-inserted since the last step
  int treeInserts_[32] = {};      // colliders new to each tree since the last step
  std::vector<const btDbvtNode*> treeStack_;
  // While the enter of a pair is being delivered: the side still waiting for it. Should
  // the other side leave meanwhile, this one gets neither the enter nor an exit.
  struct {
    int slot = -1;
    uint32_t serial = 0;
    uint64_t otherId = 0;
  } awaitingEnter_;

  BulletShape queryShape_;
  btCollisionObject queryObject_;
};

}  // namespace rs
