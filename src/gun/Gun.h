#pragma once
// One weapon tier: invisible dummy figures posed in the weapon's shape, a firing
// point, the parts that aim and recoil, and a bullet. Collected stickmen fly into
// the free slots and take the dummies' poses; every frame the gun looks straight
// ahead from its firing point and shoots the first target in range at its fire
// interval (the damage lands at once, the bullet is for show). The weapon types
// derive from it and replace the recoil and the shots.
#include <string>
#include <vector>

#include "gun/CollectableStickman.h"
#include "gun/StickmanDummy.h"
#include "platform/assets/Fields.h"
#include "platform/assets/Layers.h"
#include "platform/assets/TemplateRef.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/tween/TweenHandle.h"

namespace rs {

class GameManager;
class GunManager;
class Laser;
class PoolController;
struct RaycastHit;
class Transform;

class Gun : public Component {
 public:
  static void DeclareFields(FieldList<Gun>& f);

  /// Display name of the weapon, shown by the weapon bar.
  std::string gunName = "<Not Implemented>";
  /// The stickmen in the gun, in slot order (element i sits in dummy slot i).
  std::vector<Ref<CollectableStickman>> collectedStickmen;
  /// The pose slots, in hierarchy order; filled by Init. Its length is the capacity.
  std::vector<Ref<StickmanDummy>> stickmanDummies;
  /// Where the aiming ray and the bullets start.
  Ref<GameObject> _firingPoint;
  /// Layers the aiming ray and area damage consider.
  LayerMask _obstacleMask;
  /// Shortest time between two shots, in seconds.
  float _fireInterval = 0;
  /// Base range; also sets bullet flight times and the laser sight's length.
  float _range = 15;
  /// Particle effect launched where a bullet lands.
  int bulletBlastIndex = 3;
  /// Hit points a shot takes from its target.
  int damage = 0;
  /// The bullet, for show.
  TemplateRef _bulletTemplate;
  /// Fewest stickmen this tier keeps; set by the gun manager.
  int minStickmenCount = 0;
  /// The range the aiming ray uses: `_range` plus the stored range level × 0.03.
  float _productRange = 0;
  /// Parent of the visible parts that aim and recoil.
  Ref<GameObject> _gunPartsParent;
  /// The stickmen are flying into this newly taken tier (recoils wait).
  bool _isAssembling = false;
  /// Game time of the last shot, real or empty.
  float lastFireTime = 0;
  /// The last aiming ray cast (none is cast while nothing on the mask is near).
  Ray weaponRay;
  /// The game manager; set by Init.
  Ref<GameManager> gameManager;
  /// Seconds a stickman takes to fly into its slot.
  float jumpTime = 0.3f;
  /// Empty shots are allowed (remote "empty_fire_enabled"); set by Init.
  bool isEmptyFireEnabled = true;
  /// The gun manager; set by Init.
  Ref<GunManager> _gunManager;
  /// The laser sight on the object or below; set by Init.
  Ref<Laser> _laser;
  /// The gun may shoot; cleared while the revive countdown runs.
  bool isArmed = true;
  /// The bullet pool on the same object, or none; set by Init.
  Ref<PoolController> _poolController;

  /// Gets the tier ready: dummies, managers, range, remote switch, laser, pool.
  virtual void Init();
  /// The aiming step.
  void Update() override;

  /// Recoil and feedback after a real shot: a light pulse and "Pop_2".
  virtual void KnockBack();
  /// Recoil after an empty shot: nothing here.
  virtual void KnockBackWithNoHaptic();
  /// One shot at `target`: the damage now, a bullet to it, the recoil.
  virtual void Fire(Transform& target);
  /// One shot straight ahead with no target.
  virtual void EmptyFire();
  /// A shot that spends the last stickman as its bullet at a level-end wall.
  virtual void FireToLevelEndWall(Transform& target);
  /// Takes a collected stickman: into the next free slot, or up a tier when full,
  /// or a coin when the group is at its most.
  virtual void AddToGun(CollectableStickman& stickman);
  /// Makes this tier the holder of an existing group (the same list).
  virtual void InitGun(std::vector<Ref<CollectableStickman>> previousCollectedStickman);

  /// Removes and returns the last stickman (down a tier when below the minimum).
  CollectableStickman* ConsumeStickmen();
  /// The gun loses `stickmenCount` stickmen (all of them at a loss of every one).
  void LooseStickmen(int stickmenCount);

  /// The number of pose slots.
  int capacity() const { return static_cast<int>(stickmanDummies.size()); }
  /// The number of stickmen held.
  int count() const { return static_cast<int>(collectedStickmen.size()); }
  /// Where shots and the aiming ray start: the firing point, or the gun itself without one.
  Vector3 FiringPosition() const {
    return _firingPoint ? _firingPoint->transform().position() : transform().position();
  }

 protected:
  /// What happens where a bullet lands: the gun that shot it, the bullet, the target it
  /// was shot at (nullptr once that is gone) and the colour it carries.
  using Landing = void (*)(Gun& gun, GameObject& bullet, Transform* target, const Color& color);

  /// The stored range level's share of the range.
  static float RangeBonus();
  /// A bullet at the firing point: from the pool when the gun has one and
  /// BulletPoolAllowed, else a new copy. `fromPool` tells which.
  GameObject* TakeBullet(bool& fromPool);
  /// Whether shots take their bullets from the pool: the remote switch.
  virtual bool BulletPoolAllowed() const;
  /// Follows `flight`, the tween that carries `bullet`: where it lands `landing` runs
  /// (when given), then the bullet goes back to this gun's pool (one taken from it, while
  /// the gun manager pools bullets) or is destroyed 1 s later. Allocates nothing.
  void TrackBullet(const Tween& flight, GameObject& bullet, bool fromPool, Landing landing,
                   Transform* target = nullptr, Color color = Color::white());
  /// The landing of most shots: effect `bulletBlastIndex` at the bullet, scale 1.
  static void Blast(Gun& gun, GameObject& bullet, Transform* target, const Color& color);
  /// Where a bullet shot at `target` lands: one unit up, 1.2 units short of it.
  static Vector3 LandingPoint(const Transform& target);
  /// Distance from the gun to 1.2 units short of `target`.
  float DistanceTo(const Transform& target) const;
  /// Seconds a bullet flies `distance` at `secondsPerUnit` (at range 20; longer ranges fly faster).
  float FlightTime(float distance, float secondsPerUnit) const { return distance * secondsPerUnit * (20.0f / _range); }
  /// Every target on `_obstacleMask` in the unrotated box at `centre`: a heavy pulse,
  /// `damage` and the explosion cloud (effect 5) two units above it.
  void DamageArea(Vector3 centre, Vector3 halfSizes);
  /// The gun manager Init found, else the scene's.
  GunManager* Manager() const;
  /// Turns the aiming parts back toward rest, at most 360° a second.
  void RelaxParts();
  /// This frame's aiming ray on `_obstacleMask` from the firing point, along the track.
  bool Aim(RaycastHit& hit);
  /// A box holding the aiming ray wherever the firing point `point` is below the gun's
  /// parent; false when it cannot tell.
  bool FiringReach(const Transform& point, Vector3& low, Vector3& high) const;

 private:
  // A bullet ended its flight: back to the pool or destroyed a second later.
  void BulletArrived(GameObject& bullet, bool fromPool);
  // Seats `stickman` in slot `slot` with the tweens of a new stickman.
  void SeatNewStickman(CollectableStickman& stickman, int slot);
  // The fling of a lost stickman.
  static void Fling(CollectableStickman& stickman);
  // The dancer left at the level end.
  void MakeDancer(CollectableStickman& stickman);
  // The revive offer (or the failure when there is none).
  static void StartReviveCountDown();
  // Stops the runner and hides the laser sight after the last stickman is gone.
  void StopRun();
};

}  // namespace rs
