/*
 * Runs one weapon from aiming to the bullet's end and keeps the group of stickmen that forms it.
 * Init has to come first, since it collects the dummies whose number is the capacity. Each Update
 * casts a ray and then fires, shoots empty or relaxes the parts; a real shot's bullet is followed
 * through a table of flights shared by the guns. Adding, seating, consuming and losing stickmen
 * work on the one list collectedStickmen, and the gun manager is asked to change tier when that
 * list outgrows the slots or falls below the minimum.
 */
#include "gun/Gun.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/GameManager.h"
#include "core/RemoteConfigManager.h"
#include "gun/GunManager.h"
#include "gun/GunProgressionSlide.h"
#include "gun/Laser.h"
#include "gun/PoolController.h"
#include "levelend/RevivePanel.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Animator.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tween.h"
#include "player/Player.h"
#include "presentation/AudioManager.h"
#include "presentation/CameraManager.h"
#include "presentation/Haptics.h"
#include "presentation/ParticleManager.h"
#include "track/Breakable.h"
#include "track/BreakbableWall.h"
#include "ui/UICollectable.h"

namespace rs {
namespace {
constexpr Vector3 kForward{0, 0, 1};
// A bullet lands one unit up and 1.2 units short of its target, toward the player.
constexpr Vector3 kBulletLanding{0, 1, -1.2f};
// The same shortfall without the one unit of rise, for measuring distance. Its z has to match
// kBulletLanding, or flight times no longer fit the landing point.
constexpr Vector3 kShortOfTarget{0, 0, -1.2f};
// The colour of the stickman left dancing at the level end.
constexpr Color kDancerColor{0, 0.66f, 1, 1};

// Without a game manager the state reads as Standby, so no empty shots are fired and losing the
// whole group starts neither the revive countdown nor the dance.
GameState CurrentState() {
  const GameManager* game = GameManager::Instance();
  return game ? game->gameState : GameState::Standby;
}

// Falls back to the scene's manager when the stored reference is unset or its object is gone; the
// result can still be null, so callers check it.
GunManager* ManagerOf(const Ref<GunManager>& known) {
  return known ? known.Get() : GunManager::Instance();
}

void UpdateBar(int count) {
  if (GunProgressionSlide* bar = GunProgressionSlide::Instance()) bar->UpdateProgress(count);
}

// A real shot's bullet on its way. Its tween's calls carry only the flight's slot and
// generation: a call that small is kept inside the tween without an allocation, where
// one holding the gun and the bullet would cost one per shot.
struct Flight {
  Ref<Gun> gun;
  Ref<GameObject> bullet;
  Ref<Transform> target;
  Color color;
  // A plain function pointer, so the record needs no allocation for it; null means nothing extra
  // happens at the landing.
  void (*landing)(Gun&, GameObject&, Transform*, const Color&) = nullptr;
  bool fromPool = false;
  // Goes up each time the slot is reused. A ticket from flight 1 in a slot now carrying flight 2
  // no longer matches and is ignored.
  uint32_t generation = 0;
  bool underWay = false;
};
struct FlightTicket {
  uint32_t slot;
  uint32_t generation;
};
// Slots are reused but never erased, so a ticket's index stays valid. More than 64 flights at once
// make the vector grow, which moves the records; hold a slot index across calls, not a reference.
std::vector<Flight>& Flights() {
  static std::vector<Flight> flights = [] {
    std::vector<Flight> v;
    v.reserve(64);
    return v;
  }();
  return flights;
}
FlightTicket StartFlight(Flight&& record) {
  std::vector<Flight>& flights = Flights();
  // Takes the first idle slot: with 0 and 1 under way and 2 ended, the new flight gets 2. Only
  // when none is idle does the table grow.
  size_t slot = 0;
  while (slot < flights.size() && flights[slot].underWay) ++slot;
  if (slot == flights.size()) flights.emplace_back();
  Flight& f = flights[slot];
  // Read before the record is moved in, because that assignment overwrites the slot's generation
  // with the record's own 0.
  const uint32_t generation = f.generation + 1;
  f = std::move(record);
  f.generation = generation;
  f.underWay = true;
  return {static_cast<uint32_t>(slot), generation};
}
// The flight's record, cleared; false when it has ended already.
bool EndFlight(FlightTicket t, Flight& out) {
  std::vector<Flight>& flights = Flights();
  if (t.slot >= flights.size()) return false;
  Flight& f = flights[t.slot];
  if (!f.underWay || f.generation != t.generation) return false;
  // The record is moved out to the caller before any landing code runs, so a landing that starts
  // new flights can reuse this slot or grow the table without harming the data in use.
  out.gun = std::move(f.gun);
  out.bullet = std::move(f.bullet);
  out.target = std::move(f.target);
  out.color = f.color;
  out.landing = f.landing;
  out.fromPool = f.fromPool;
  // Cleared explicitly, so that an idle slot holds no reference whatever a moved-from Ref
  // contains.
  f.gun = nullptr;
  f.bullet = nullptr;
  f.target = nullptr;
  f.underWay = false;
  return true;
}

// Found by the area damage of grenades and rockets; kept so that a blast allocates nothing.
std::vector<Collider*>& AreaHits() {
  // The same vector is handed out on each call, so one blast's result does not outlast the next
  // blast.
  static std::vector<Collider*> hits = [] {
    std::vector<Collider*> v;
    v.reserve(32);
    return v;
  }();
  return hits;
}

// The coin a stickman beyond the group's most turns into.
void LaunchCoin(Vector3 from) {
  if (UICollectable* counter = UICollectable::Instance()) {
    counter->Launch(from, 1);
  } else {
    Log::Info("Gun: the group is full; the stickman is worth a coin, but the scene has no money counter to fly it to");
  }
}
}  // namespace

void Gun::DeclareFields(FieldList<Gun>& f) {
  f.Add("gunName", &Gun::gunName)
      .Add("_firingPoint", &Gun::_firingPoint)
      .Add("_obstacleMask", &Gun::_obstacleMask)
      .Add("_fireInterval", &Gun::_fireInterval)
      .Add("_range", &Gun::_range)
      .Add("bulletBlastIndex", &Gun::bulletBlastIndex)
      .Add("damage", &Gun::damage)
      .Add("_bulletTemplate", &Gun::_bulletTemplate)
      .Add("minStickmenCount", &Gun::minStickmenCount)
      .Add("_gunPartsParent", &Gun::_gunPartsParent)
      .Add("jumpTime", &Gun::jumpTime)
      .Add("isEmptyFireEnabled", &Gun::isEmptyFireEnabled)
      .Add("isArmed", &Gun::isArmed);
}

// Level 10 adds 0.3 units. Only the aiming range gets this bonus; flight times are worked out from
// the plain _range.
float Gun::RangeBonus() { return static_cast<float>(Prefs::GetInt("RangeIncrementalLevel", 0)) * 0.03f; }

void Gun::Init() {
  // Cleared first, so that a second Init does not list the dummies twice and double the capacity.
  stickmanDummies.clear();
  for (StickmanDummy* d : gameObject().GetComponentsInChildren<StickmanDummy>()) {
    stickmanDummies.push_back(d);
    d->Init();
  }
  gameManager = GameManager::Instance();
  _productRange = _range + RangeBonus();
  // Overrides whatever the declared field held, as the next line does for empty fire.
  jumpTime = 0.3f;
  isEmptyFireEnabled = RemoteConfigManager::EmptyFireEnabled();
  _laser = GetComponentInChildren<Laser>();
  _gunManager = GunManager::Instance();
  _poolController = GetComponent<PoolController>();
}

void Gun::Update() {
  if (isArmed) {
    RaycastHit hit;
    // A hit after the level is won is not shot at; control drops to the branch below, which fires
    // only while Playing, so the parts just relax.
    if (Aim(hit) && CurrentState() != GameState::Success) {
      Transform* target = hit.transform();
      if (_gunPartsParent) _gunPartsParent->transform().LookAt(target->position());
      // The parts follow the target even between shots. Fire has to set lastFireTime itself, in
      // overrides too, or the gun would shoot every frame.
      if (Time::time() - lastFireTime > _fireInterval && count() >= 1) Fire(*target);
      return;
    }
    if (isEmptyFireEnabled) {
      RelaxParts();
      if (Time::time() - lastFireTime > _fireInterval && count() >= 1 && CurrentState() == GameState::Playing)
        EmptyFire();
      return;
    }
  }
  RelaxParts();
}

bool Gun::Aim(RaycastHit& hit) {
  // Most frames nothing on the mask is near the gun: a box that holds the ray wherever
  // the firing point is tells so without the firing point's exact place (a chain of
  // matrix products that the moving runner makes new every frame).
  if (const Transform* point = TransformOf(_firingPoint); point && _productRange > 0) {
    Vector3 low, high;
    // The box may be too large but must not be too small: a false alarm costs one raycast, while a
    // missed target would never be shot. When FiringReach cannot tell, the raycast decides.
    if (FiringReach(*point, low, high) && !Physics::AnyNear(low, high, _obstacleMask)) return false;
  }
  const Vector3 origin = FiringPosition();
  weaponRay = Ray{origin, kForward};
  return Physics::Raycast(weaponRay.origin, weaponRay.direction, _productRange, _obstacleMask, hit);
}

bool Gun::FiringReach(const Transform& point, Vector3& low, Vector3& high) const {
  // The firing point lies within the summed offsets of the chain from it up to the gun's
  // parent (turns keep an offset's length, a scale stretches it at most by its largest
  // factor); the parent's world matrix makes that ball an ellipsoid, whose extent along
  // each world axis is the radius times the length of the matrix's row.
  const Transform* top = transform().parent();
  // Worked from the point upward. A point offset by 1 under a part offset by 2 and scaled (1, 3,
  // 1) reaches at most 2 + 3 × 1 = 5 units from that part's parent.
  float reach = point.localPosition().Magnitude();
  const Transform* t = point.parent();
  for (; t && t != top; t = t->parent()) {
    const Vector3 s = t->localScale();
    reach = t->localPosition().Magnitude() + std::max(std::max(std::fabs(s.x), std::fabs(s.y)), std::fabs(s.z)) * reach;
  }
  // The walk ended at the root without meeting the gun's parent, so the sum says nothing about the
  // distance from it. With no parent at all, the root is the right end and the reach is already in
  // world units.
  if (t != top) return false;  // not below the gun's parent
  Vector3 centre, extent{reach, reach, reach};
  if (top) {
    const Matrix4x4& m = top->localToWorldMatrix();
    // The matrix is indexed column first, so this is the length of row i. Under a plain scale of 2
    // each row has length 2, and a reach of 5 becomes 10 world units.
    auto row = [&m](int i) { return std::sqrt(m.m[0][i] * m.m[0][i] + m.m[1][i] * m.m[1][i] + m.m[2][i] * m.m[2][i]); };
    centre = m.GetColumn(3);
    extent = Vector3{row(0), row(1), row(2)} * reach;
  }
  extent = extent * 1.001f + Vector3{0.05f, 0.05f, 0.05f};  // room for the rounding of the exact chain
  // An infinite or NaN extent would make the box meaningless, so the caller is sent to the raycast
  // instead.
  if (!std::isfinite(extent.x) || !std::isfinite(extent.y) || !std::isfinite(extent.z)) return false;
  // Stretches the box only toward the ray's end: with a range of 15, high.z grows by 15 and low.z
  // stays.
  const Vector3 end = kForward * _productRange;
  low = centre - extent + Vector3{std::min(end.x, 0.0f), std::min(end.y, 0.0f), std::min(end.z, 0.0f)};
  high = centre + extent + Vector3{std::max(end.x, 0.0f), std::max(end.y, 0.0f), std::max(end.z, 0.0f)};
  return true;
}

// Rest is the identity rotation in local space, whatever way the gun itself faces. At 60 frames a
// second the parts turn back by up to 6° a frame.
void Gun::RelaxParts() {
  if (Transform* parts = TransformOf(_gunPartsParent))
    parts->SetLocalRotation(
        Quaternion::RotateTowards(parts->localRotation(), Quaternion::identity(), 360.0f * Time::deltaTime()));
}

void Gun::KnockBack() {
  Haptics::Light();
  // Varies the pitch by up to a tenth either way, so repeated shots do not sound identical.
  const float pitch = Random::Range(0.9f, 1.1f);
  if (AudioManager* audio = AudioManager::Instance()) audio->Play("Pop_2", 0.0f, 1.0f, pitch);
}

void Gun::KnockBackWithNoHaptic() {}

bool Gun::BulletPoolAllowed() const { return RemoteConfigManager::ObjectBoolActive(); }

GameObject* Gun::TakeBullet(bool& fromPool) {
  const Vector3 at = FiringPosition();
  fromPool = false;
  // A pool that has no bullet to give falls through to a fresh copy, with fromPool still false so
  // that the copy is not handed to the pool later.
  if (PoolController* pool = _poolController.Get(); pool && BulletPoolAllowed()) {
    if (GameObject* bullet = pool->Take()) {
      bullet->transform().SetPosition(at);
      fromPool = true;
      return bullet;
    }
  }
  return _bulletTemplate.Instantiate(at, Quaternion::identity());
}

Vector3 Gun::LandingPoint(const Transform& target) { return target.position() + kBulletLanding; }

// Measured from the gun's own position, not the firing point, and without the landing's rise, so
// the flight time is an approximation.
float Gun::DistanceTo(const Transform& target) const {
  return Vector3::Distance(transform().position(), target.position() + kShortOfTarget);
}

GunManager* Gun::Manager() const { return ManagerOf(_gunManager); }

void Gun::TrackBullet(const Tween& flight, GameObject& bullet, bool fromPool, Landing landing, Transform* target,
                      Color color) {
  Flight record;
  record.gun = this;
  record.bullet = &bullet;
  record.target = target;
  record.color = color;
  record.landing = landing;
  record.fromPool = fromPool;
  // The record is stored before the callbacks are attached, because they carry nothing but its
  // ticket.
  const FlightTicket ticket = StartFlight(std::move(record));
  flight
      .OnComplete([ticket] {
        Flight f;
        // Ending the flight first makes the landing run at most once, even if the tween reports a
        // kill after completing.
        if (!EndFlight(ticket, f)) return;
        if (f.gun && f.bullet) {
          if (f.landing) f.landing(*f.gun, *f.bullet, f.target.Get(), f.color);
          // The landing may have set off something that took the bullet already.
          if (f.bullet) f.gun->BulletArrived(*f.bullet, f.fromPool);
        } else if (f.bullet) {
          // The gun went away during the flight, so there is no landing and no pool to return to;
          // the bullet's own world removes it.
          f.bullet->world().Destroy(f.bullet.Get(), 1.0f);
        }
      })
      .OnKill([ticket] {
        Flight ended;
        EndFlight(ticket, ended);  // a flight cut short lets its record go
      });
}

void Gun::Blast(Gun& gun, GameObject& bullet, Transform*, const Color&) {
  if (ParticleManager* particles = ParticleManager::Instance())
    particles->Launch(gun.bulletBlastIndex, bullet.transform().position(), 1.0f);
}

void Gun::Fire(Transform& target) {
  // The damage does not wait for the bullet, so it counts even when no bullet can be made.
  if (Breakable* breakable = target.gameObject().GetComponent<Breakable>()) breakable->TakeDamage(damage);
  lastFireTime = Time::time();
  bool fromPool = false;
  if (GameObject* bullet = TakeBullet(fromPool)) {
    // At range 20 a target 10 units off is reached in 0.05 s; at range 15 the same distance takes
    // about 0.067 s.
    const float seconds = FlightTime(DistanceTo(target), 0.005f);
    TrackBullet(Tweens::Move(bullet->transform(), LandingPoint(target), seconds), *bullet, fromPool, &Blast);
  }
  KnockBack();
}

void Gun::BulletArrived(GameObject& bullet, bool fromPool) {
  // Three things have to hold for a return: the manager pools bullets, this bullet came from the
  // pool, and the pool still exists. Otherwise it is destroyed, pooled or not.
  GunManager* guns = ManagerOf(_gunManager);
  // Only a bullet taken from this gun's pool goes back to it.
  if (guns && guns->usePool && fromPool && _poolController) _poolController->Return(bullet);
  else bullet.world().Destroy(&bullet, 1.0f);
}

void Gun::DamageArea(Vector3 centre, Vector3 halfSizes) {
  std::vector<Collider*>& hits = AreaHits();
  Physics::OverlapBox(centre, halfSizes, Quaternion::identity(), _obstacleMask, hits);
  ParticleManager* particles = ParticleManager::Instance();
  // Works per collider, not per object: a target with two colliders in the box is damaged twice. A
  // hit without a Breakable still gets the pulse and the cloud.
  for (Collider* hit : hits) {
    Haptics::Heavy();
    GameObject& go = hit->gameObject();
    if (Breakable* breakable = go.GetComponent<Breakable>()) breakable->TakeDamage(damage);
    if (particles) particles->Launch(5, go.transform().position() + Vector3{0, 2, 0}, 1.0f);
  }
}

void Gun::EmptyFire() {
  lastFireTime = Time::time();
  const Vector3 at = FiringPosition();
  if (GameObject* bullet = _bulletTemplate.Instantiate(at, Quaternion::identity())) {
    Ref<GameObject> flying(bullet);
    // The range cancels out of the duration, so an empty shot lasts 0.1 s at any range: 15 × 0.005
    // × (20 / 15) = 0.1. The bullet bypasses both the pool and the flight table.
    Tweens::Move(bullet->transform(), at + kForward * _range, _range * 0.005f * (20.0f / _range)).OnComplete([flying] {
      if (flying) flying->world().Destroy(flying.Get(), 1.0f);
    });
  }
  KnockBackWithNoHaptic();
}

void Gun::FireToLevelEndWall(Transform& target) {
  // A level-end shot takes exactly 1, not the gun's damage, since each one costs a stickman.
  if (BreakbableWall* wall = target.gameObject().GetComponent<BreakbableWall>()) wall->TakeDamage(1);
  else if (Breakable* breakable = target.gameObject().GetComponent<Breakable>()) breakable->TakeDamage(1);
  lastFireTime = Time::time();
  // May also move the group down a tier. With no stickman to spend there is no bullet, though the
  // damage and the recoil still happen.
  if (CollectableStickman* bullet = ConsumeStickmen()) {
    Transform& t = bullet->transform();
    Tweens::Scale(t, 2.0f, 0.15f);
    t.SetPosition(FiringPosition());
    Ref<GameObject> flying(&bullet->gameObject());
    // At 0.01 s a unit the stickman flies half as fast as an ordinary bullet.
    Tweens::Move(t, LandingPoint(target), FlightTime(DistanceTo(target), 0.01f))
        .SetEase(Ease::Linear)
        .OnComplete([flying] {
          if (flying) flying->world().Destroy(flying.Get());
        });
  }
  KnockBack();
}

void Gun::AddToGun(CollectableStickman& stickman) {
  // A stickman already in the gun keeps its one slot.
  for (const Ref<CollectableStickman>& held : collectedStickmen)
    if (held.Get() == &stickman) return;

  // Taken before the stickman is added, so it is also the index of the next free slot: with 3
  // held, the newcomer goes to slot 3, the fourth.
  const int n = count();
  Haptics::Medium();
  // Stops tweens already moving the stickman, which would otherwise fight the flight to its slot.
  Tweens::Kill(stickman.transform());
  GunManager* guns = ManagerOf(_gunManager);
  // Checked before the capacity, so a group at its most gets a coin even when this gun is full
  // too, and no tier change is asked for.
  if (guns && n >= guns->maxCollectableStickmanCount) {
    LaunchCoin(stickman.transform().position());
    stickman.gameObject().world().Destroy(&stickman.gameObject());
    return;
  }
  if (n >= capacity()) {
    stickman.SetAnimatorEnabled(false);
    if (guns) guns->AdvanceToNextGun(stickman);
    else Log::Error("Gun: " + gunName + " is full and there is no gun manager to move the group up a tier");
    return;
  }
  SeatNewStickman(stickman, n);
  collectedStickmen.push_back(&stickman);
  UpdateBar(count());
  // The laser opened belongs to the manager's current gun, which need not be this one.
  if (count() > 1 && guns)
    if (Gun* current = guns->currentGun.Get(); current && current->_laser) current->_laser->OpenLaser();
}

void Gun::SeatNewStickman(CollectableStickman& stickman, int slot) {
  // The slot has to be below the capacity; AddToGun makes sure of it by leaving earlier when the
  // gun is full.
  StickmanDummy& dummy = *stickmanDummies[static_cast<size_t>(slot)];
  Transform& root = stickman.transform();
  Transform* model = TransformOf(stickman.stickmanModel);
  Transform* dummyModel = TransformOf(dummy.stickmanModel);
  if (model && dummyModel) {
    Tweens::LocalMove(*model, dummyModel->localPosition(), jumpTime);
    Tweens::LocalRotate(*model, dummyModel->localEulerAngles(), jumpTime, RotateMode::Fast);
  }
  stickman.SetAnimatorEnabled(false);
  if (dummy.meshRenderer) stickman.SetColor(dummy.meshRenderer->color);

  const Transform& seat = dummy.transform();
  // Sharing the dummy's parent lets the dummy's local position, rotation and scale serve as
  // targets unchanged, so this comes before the tweens of the root.
  root.SetParent(seat.parent(), true);
  Tweens::LocalRotate(root, seat.localEulerAngles(), jumpTime).SetEase(Ease::Linear);
  // Slots are sized to the weapon's outline (a figure lying along a thin barrel is
  // smaller than one forming the stock), so the stickman takes its slot's size too.
  Tweens::Scale(root, seat.localScale(), jumpTime).SetEase(Ease::Linear);
  Ref<GameObject> landing(&root.gameObject());
  Tweens::LocalJump(root, seat.localPosition(), 1.3f, 1, jumpTime).SetEase(Ease::Linear).OnComplete([landing] {
    if (landing) Tweens::PunchScale(landing->transform(), Vector3::one() * 0.2f, 0.4f, 0, 0);
  });

  // Bones are paired by index, so both rigs have to list them in the same order; extra ones in the
  // longer list are left alone.
  const size_t bones = std::min(stickman.rigParts.size(), dummy.rigParts.size());
  for (size_t i = 0; i < bones; ++i) {
    Transform* bone = TransformOf(stickman.rigParts[i]);
    const Transform* pose = TransformOf(dummy.rigParts[i]);
    if (!bone || !pose) continue;
    // Bones only feed the picture (nothing in the game reads one).
    Tweens::LocalMove(*bone, pose->localPosition(), 0.3f).SetPictureOnly();
    Tweens::LocalRotate(*bone, pose->localRotation(), 0.3f).SetPictureOnly();
  }
}

// Needs Init to have run, or there are no slots to seat anyone in. Unlike a newly collected
// stickman, which jumps in, the group slides straight to its places.
void Gun::InitGun(std::vector<Ref<CollectableStickman>> previousCollectedStickman) {
  collectedStickmen = std::move(previousCollectedStickman);
  _isAssembling = true;
  Ref<Gun> self(this);
  // With 12 stickmen and 10 slots, the first 10 are seated; the other two stay in the list and
  // still count.
  const size_t seats = std::min(collectedStickmen.size(), stickmanDummies.size());
  if (seats < collectedStickmen.size())
    Log::Error("Gun: " + gunName + " has " + std::to_string(stickmanDummies.size()) + " slots for " +
               std::to_string(collectedStickmen.size()) + " stickmen; the rest stay where they are");
  for (size_t i = 0; i < seats; ++i) {
    CollectableStickman* stickman = collectedStickmen[i].Get();
    StickmanDummy* dummy = stickmanDummies[i].Get();
    if (!stickman || !dummy) continue;
    Transform& root = stickman->transform();
    const Transform& seat = dummy->transform();
    root.SetParent(seat.parent(), true);
    if (dummy->meshRenderer) stickman->SetColor(dummy->meshRenderer->color);
    Tweens::LocalRotate(root, seat.localRotation(), jumpTime);
    Tweens::Scale(root, seat.localScale(), jumpTime);
    Transform* model = TransformOf(stickman->stickmanModel);
    Transform* dummyModel = TransformOf(dummy->stickmanModel);
    if (model && dummyModel) {
      Tweens::LocalMove(*model, dummyModel->localPosition(), jumpTime);
      Tweens::LocalRotate(*model, dummyModel->localRotation(), jumpTime);
    }
    // The moves last equally long, so the first to finish clears the flag for the group. The Ref
    // lets the callback notice a gun that is gone by then.
    Tweens::LocalMove(root, seat.localPosition(), jumpTime).SetEase(Ease::Linear).OnComplete([self] {
      if (self) self->_isAssembling = false;
    });
    const size_t bones = std::min(stickman->rigParts.size(), dummy->rigParts.size());
    for (size_t b = 0; b < bones; ++b) {
      Transform* bone = TransformOf(stickman->rigParts[b]);
      const Transform* pose = TransformOf(dummy->rigParts[b]);
      if (!bone || !pose) continue;
      Tweens::LocalMove(*bone, pose->localPosition(), jumpTime).SetPictureOnly();
      Tweens::LocalRotate(*bone, pose->localRotation(), 0.3f).SetPictureOnly();
    }
  }
  // Worked out again, so that a range level stored since Init counts.
  _productRange = _range + RangeBonus();
  GunManager* guns = ManagerOf(_gunManager);
  // The laser opens here only if the manager already names this gun as current when it calls.
  if (guns && guns->currentGun.Get() == this && _laser) {
    _laser->Init();
    _laser->OpenLaser();
  }
}

CollectableStickman* Gun::ConsumeStickmen() {
  // Null means the list was empty or its last entry no longer existed; in the second case the
  // entry is still dropped and the tier still checked.
  if (collectedStickmen.empty()) return nullptr;
  CollectableStickman* last = collectedStickmen.back().Get();
  collectedStickmen.pop_back();
  if (last) {
    last->transform().SetParent(nullptr, true);
    last->DisableCollision();
  }
  // Compared after the removal: with a minimum of 3, going from 3 to 2 moves the group down. The
  // stickman is detached by then, so it does not travel with the group.
  if (count() < minStickmenCount)
    if (GunManager* guns = ManagerOf(_gunManager)) guns->DecereaseToPreviousGun();
  return last;
}

void Gun::LooseStickmen(int stickmenCount) {
  const int c = count();
  // A negative loss counts as none. Losing exactly as many as are held is already a total loss,
  // since only k < c takes the ordinary path.
  const int k = std::max(stickmenCount, 0);
  int keep = c;  // the stickmen that stay are collectedStickmen[0, keep)
  bool checkTier = true;
  if (k < c) {
    // Losing 2 of 5 keeps entries 0 to 2 and flings 3 and 4, so the survivors' slots do not
    // change.
    keep = c - k;
  } else if (CurrentState() == GameState::LevelEnd) {
    // At the level end one stickman stays as the dancer, and the tier check is skipped so that the
    // gun is not swapped beneath it.
    keep = std::min(c, 1);
    StartReviveCountDown();
    Log::Info("Gun: " + std::to_string(keep) + " stickman left at the level end");
    // An empty gun has no stickman to leave dancing.
    if (keep == 1)
      if (CollectableStickman* dancer = collectedStickmen.front().Get()) MakeDancer(*dancer);
    if (CameraManager* cameras = CameraManager::Instance()) cameras->ActivateVirtualCamera(2, 0);
    StopRun();
    checkTier = false;
  } else if (CurrentState() == GameState::Playing) {
    keep = 0;
    StartReviveCountDown();
    StopRun();
  } else {
    keep = c - std::min(k, c);
  }

  // The lost ones are copied out and the list shortened before any is flung, so count() is already
  // right from here on.
  std::vector<Ref<CollectableStickman>> removed(collectedStickmen.begin() + keep, collectedStickmen.end());
  collectedStickmen.resize(static_cast<size_t>(keep));
  for (const Ref<CollectableStickman>& s : removed)
    if (s) Fling(*s);

  UpdateBar(count());
  if (checkTier && count() < minStickmenCount) {
    Log::Info("Decerease");
    if (GunManager* guns = ManagerOf(_gunManager)) guns->DecereaseToPreviousGun();
  }
}

void Gun::Fling(CollectableStickman& stickman) {
  Transform& t = stickman.transform();
  t.SetParent(nullptr, true);
  stickman.DisableCollision();
  // The shrink waits 0.5 s and takes 0.2 s, ending just as the object is destroyed at 0.7 s;
  // change these together.
  Tweens::Scale(t, 0.0f, 0.2f).SetDelay(0.5f);
  Tweens::Rotate(t, Random::insideUnitSphere() * 360.0f, 0.55f, RotateMode::WorldAxisAdd);
  const Vector3 r = Random::insideUnitSphere();
  const Vector3 at = t.position();
  // Keeps the landing within 5.5 units of the middle: from x = 4 with r.x = 0.8 the sum is 7.2,
  // cut to 5.5. Along z it comes down 2 to 10 units ahead.
  const float x = std::clamp(at.x + r.x * 4.0f, -5.5f, 5.5f);
  Tweens::Jump(t, Vector3{x, 0, at.z + r.z * 4.0f + 6.0f}, 4.5f, 1, 0.55f).SetEase(Ease::Linear);
  stickman.gameObject().world().Destroy(&stickman.gameObject(), 0.7f);
}

void Gun::MakeDancer(CollectableStickman& stickman) {
  stickman.DisableCollision();
  // Our animators always animate, seen or not.
  stickman.SetAnimatorEnabled(true);
  // A trigger needs a running animator, and seating switched it off, so it is enabled first.
  if (Animator* animator = stickman.stickmanAnimator.Get()) animator->SetTrigger("Dance");
  Transform& t = stickman.transform();
  // Ends any seating tween still under way, whose local targets would be wrong once the stickman
  // leaves its parent.
  Tweens::Kill(t);
  t.SetParent(nullptr, true);
  Tweens::Rotate(t, Vector3{0, 180, 0}, 0.33f);
  if (t.childCount() > 0) Tweens::LocalMove(*t.GetChild(0), Vector3::zero(), 0.2f);
  stickman.SetColor(kDancerColor);
  Tweens::MoveY(t, 0.0f, 0.33f);
}

void Gun::StartReviveCountDown() {
  if (RevivePanel* revive = RevivePanel::Instance()) {
    // With an offer in the scene the level is not failed here; that is left to the panel.
    revive->StartCountDown();
    return;
  }
  // A scene without the offer ends the level at once, as revive switched off does.
  Log::Info("Gun: the last stickman is lost and the scene has no revive offer; the level ends now");
  if (GameManager* game = GameManager::Instance()) game->CheckLevelFailed(0);
}

// Stops the player's movement and hides only this gun's laser; isArmed is not touched here.
void Gun::StopRun() {
  if (Player* player = Player::Instance())
    if (ICharacterController* runner = player->cc.Get()) runner->Disable();
  if (Laser* laser = _laser.Get()) laser->gameObject().SetActive(false);
}

RS_REGISTER_COMPONENT(Gun);

}  // namespace rs
