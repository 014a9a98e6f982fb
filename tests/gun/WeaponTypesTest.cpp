// The fifteen weapon types on their shipped templates: what each one overrides, its
// recoil (casing, pulse, sound, parts moved) with and without feedback and while a
// tier assembles, and the shots that are their own: shotgun pellets, grenades, rockets,
// paint, fire and electricity, and where their bullets go when they land.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "core/GameManager.h"
#include "gun/AssaultRifle.h"
#include "gun/FlameThrower.h"
#include "gun/GrenadeLauncher.h"
#include "gun/GunManager.h"
#include "gun/HaloGun.h"
#include "gun/LMG.h"
#include "gun/LazerGun.h"
#include "gun/Minigun.h"
#include "gun/PaintballGun.h"
#include "gun/Pistol.h"
#include "gun/PoolController.h"
#include "gun/Revolver.h"
#include "gun/RocketLauncher.h"
#include "gun/Shotgun.h"
#include "gun/Sniper.h"
#include "gun/Taser.h"
#include "gun/Uzi.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/backends/local/LocalAnalytics.h"
#include "platform/backends/null/NullAudioDevice.h"
#include "platform/backends/null/NullHapticsDevice.h"
#include "platform/input/HapticsDevice.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/tween/Tween.h"
#include "presentation/AudioManager.h"
#include "presentation/Haptics.h"
#include "presentation/ParticleManager.h"
#include "support/TestWorld.h"
#include "track/BreakableObstacle.h"
#include "track/ConstantRotator.h"

namespace rs::test {
namespace {

// Which of the gun's operations a type declares itself: a member pointer names the
// class that declares the member, so an inherited one still reads as the gun's.
struct Overrides {
  // kRows gives the four flags in this order: {1, 1, 0, 0} is a type with its own two knock-backs
  // that leaves both ways of firing to the gun.
  bool knockBack, knockBackWithNoHaptic, fire, emptyFire;
  bool operator==(const Overrides&) const = default;
};
// For the Pistol, &T::KnockBack has the type void (Pistol::*)(), which differs from the gun's and
// sets the flag, while &T::Fire is still void (Gun::*)(Transform&) and does not. The signatures
// written here must match the gun's: if one changed there, its flag would read true for every
// type.
template <class T>
Overrides OverridesOf() {
  return {!std::is_same_v<decltype(&T::KnockBack), void (Gun::*)()>,
          !std::is_same_v<decltype(&T::KnockBackWithNoHaptic), void (Gun::*)()>,
          !std::is_same_v<decltype(&T::Fire), void (Gun::*)(Transform&)>,
          !std::is_same_v<decltype(&T::EmptyFire), void (Gun::*)()>};
}

using Kind = Haptics::Kind;
constexpr Kind kKinds[] = {Kind::Light, Kind::Medium, Kind::Heavy, Kind::Soft, Kind::Success};

// Looks only below GunParts and gives null for a part the weapon lacks; ExpectPartsMoved relies on
// that for TopPart.
Transform* Part(Gun& gun, const std::string& name) { return gun.transform().Find("Mount/GunParts/" + name); }

// The world effects in the game scene's order.
const char* const kEffects[] = {"SparkImpact", "DustImpact",   "HitBurst",     "PaintSplat",   "ShellImpact",
                                "ExplosionCloud", "ExplosionFlash", "LaserImpact", "HeavyImpact", "PlasmaImpact",
                                "Electricity", "Fire",         "LaunchPuff",   "PelletImpact", "SpentCasing"};

// Gives each test a world with null audio and haptics devices and with audio and particle
// managers, so that sounds, pulses and effects can be counted. A test makes its gun with Weapon
// and its targets with Block, and where bullets are to be pooled calls Manager(true) before
// Weapon. The counters keep running, so the recoil test reads its results as the difference
// between a count before and after.
class WeaponTypesTest : public ::testing::Test {
 protected:
  WeaponTypesTest() {
    GameObject* camera = tw.world().CreateObject("Main Camera");
    camera->AddComponent<AudioListener>();
    audio = tw.Spawn<AudioManager>("Audio");
    audio->audios = {AudioClipRef::Find("Pop_2"), AudioClipRef::Find("Pop_5")};
    audio->_audioSrc = TemplateRef("prefabs/AudioSource");
    audio->Init();
    particles = tw.Spawn<ParticleManager>("Particles");
    // The order is kept because a gun names its blast by its index in this list.
    for (const char* e : kEffects) particles->particleEffects.emplace_back(std::string("prefabs/Effects/") + e);
  }
  // Takes the null device out again so that it is not left installed after the test; the body runs
  // before the members, the world among them, are destroyed.
  ~WeaponTypesTest() override { Audio::Install(nullptr); }

  // The shipped tier of `type`, set up as the gun manager would, at the origin.
  Gun* Weapon(const std::string& type) {
    // A missing template or gun is recorded as a failure and comes back as null, so callers that
    // go on to use the gun can stop with an assertion.
    GameObject* go = tw.Instantiate("prefabs/weapons/" + type);
    EXPECT_NE(go, nullptr) << type;
    if (!go) return nullptr;
    Gun* gun = go->GetComponent<Gun>();
    EXPECT_NE(gun, nullptr) << type;
    if (gun) gun->Init();
    return gun;
  }
  // A block `z` ahead with plenty of hit points, set up as the target manager would.
  BreakableObstacle* Block(Vector3 at, int health = 10000) {
    GameObject* go = tw.Instantiate("prefabs/Targets/Block");
    go->transform().SetPosition(at);
    auto* b = go->GetComponent<BreakableObstacle>();
    // Position and health are set before Init. The large default leaves room for several shots, so
    // damage can be read as a plain difference from 10000.
    b->health = health;
    b->Init();
    return b;
  }
  GunManager* Manager(bool usePool) {
    auto* guns = tw.Spawn<GunManager>("Guns");
    guns->usePool = usePool;
    return guns;
  }
  // Copies of effect `name` under the particle manager that are showing.
  int Showing(const std::string& name) {
    int n = 0;
    for (Transform* c : particles->transform().children())
      n += c->gameObject().name() == name && c->gameObject().activeInHierarchy();
    return n;
  }
  // Live objects named `name` at the root (bullets fly without a parent).
  int Roots(const std::string& name) {
    int n = 0;
    for (GameObject* r : tw.world().roots()) n += r->name() == name && r->IsAlive() && r->activeSelf();
    return n;
  }
  static int Pulses() {
    int n = 0;
    for (Kind k : kKinds) n += Haptics::Played(k);
    return n;
  }

  TestWorld tw;
  // Member initialisers run before the constructor's body, so both null devices are installed
  // before the audio manager is set up.
  NullAudioDevice& device = Audio::InstallNull();
  NullHapticsDevice& haptics = HapticsDevice::InstallNull();
  AudioManager* audio = nullptr;
  ParticleManager* particles = nullptr;
};

// What one recoil of a type must show. The Pistol's row reads: a casing at scale 0.75, a light
// pulse, Pop_2 at volume 1 and a pitch from 0.9 to 1.1, the top part 0.7 back and the muzzle
// tilted by -15 degrees.
struct Row {
  const char* type;
  Overrides (*overrides)();
  Overrides expected;
  float casing;  // scale of the casing thrown out; 0: none
  Kind pulse;
  const char* sound;
  float volume, minPitch, maxPitch;
  float topKick, partsKick, tilt;  // units back, degrees about x
  const char* turns;               // the drum or cylinder that rolls on a quarter
  float spin;                      // the spinning part's burst; 0: none
  bool checksAssembling;           // its parts hold still while a tier assembles
};

// clang-format off
const Row kRows[] = {
    {"AssaultRifle",    &OverridesOf<AssaultRifle>,    {1, 1, 0, 0}, 1.25f, Kind::Medium, "Pop_2", 1, 0.8f, 1.0f, 0.7f, 0.3f,  0,   nullptr, 0,  true},
    {"FlameThrower",    &OverridesOf<FlameThrower>,    {0, 0, 1, 0}, 0,     Kind::Light,  "Pop_2", 1, 0.9f, 1.1f, 0,    0,     0,   nullptr, 0,  false},
    {"GrenadeLauncher", &OverridesOf<GrenadeLauncher>, {1, 1, 1, 0}, 0,     Kind::Medium, "Pop_2", 1, 0.6f, 0.8f, 0,    0.5f,  0,   "Drum", 0, true},
    {"HaloGun",         &OverridesOf<HaloGun>,         {1, 1, 0, 0}, 0,     Kind::Medium, "Pop_5", 0.3f, 1.2f, 1.4f, 0, 0.07f, 0,   nullptr, 15, true},
    {"LazerGun",        &OverridesOf<LazerGun>,        {1, 1, 0, 0}, 0,     Kind::Medium, "Pop_5", 0.3f, 1.2f, 1.4f, 0.7f, 0,  0,   nullptr, 25, true},
    {"LMG",             &OverridesOf<LMG>,             {1, 1, 0, 0}, 1.25f, Kind::Medium, "Pop_2", 1, 0.7f, 0.9f, 1.7f, 0.3f,  -3,  nullptr, 0,  true},
    {"Minigun",         &OverridesOf<Minigun>,         {1, 1, 0, 0}, 0.95f, Kind::Medium, "Pop_2", 1, 0.7f, 0.9f, 0,    0.17f, 0,   nullptr, 25, true},
    {"PaintballGun",    &OverridesOf<PaintballGun>,    {1, 1, 1, 0}, 0,     Kind::Medium, "Pop_2", 1, 0.9f, 1.1f, 0,    0.3f,  0,   nullptr, 0,  false},
    {"Pistol",          &OverridesOf<Pistol>,          {1, 1, 0, 0}, 0.75f, Kind::Light,  "Pop_2", 1, 0.9f, 1.1f, 0.7f, 0,     -15, nullptr, 0,  true},
    {"Revolver",        &OverridesOf<Revolver>,        {1, 1, 0, 0}, 1.0f,  Kind::Medium, "Pop_2", 1, 0.6f, 0.8f, 1.2f, 0.75f, 0,   "Cylinder", 0, true},
    {"RocketLauncher",  &OverridesOf<RocketLauncher>,  {1, 1, 1, 0}, 0,     Kind::Medium, "Pop_2", 1, 0.6f, 0.8f, 0,    2,     -3,  nullptr, 0,  true},
    {"Shotgun",         &OverridesOf<Shotgun>,         {1, 1, 1, 1}, 1.55f, Kind::Medium, "Pop_2", 1, 0.6f, 0.8f, 1,    2,     -3,  nullptr, 0,  true},
    {"Sniper",          &OverridesOf<Sniper>,          {1, 1, 0, 0}, 1.65f, Kind::Medium, "Pop_2", 1, 0.7f, 0.9f, 1.7f, 2,     -3,  nullptr, 0, true},
    {"Taser",           &OverridesOf<Taser>,           {1, 1, 1, 0}, 0,     Kind::Medium, "Pop_2", 1, 0.7f, 0.9f, 0,    1,     -3,  nullptr, 0,  true},
    {"Uzi",             &OverridesOf<Uzi>,             {1, 1, 0, 0}, 0.85f, Kind::Light,  "Pop_2", 1, 0.9f, 1.1f, 0.7f, 0,     0,   nullptr, 0,  true},
};
// clang-format on

// Where the parts stand right after a recoil started, against what the row says.
void ExpectPartsMoved(Gun& gun, const Row& r, bool moved) {
  // Meant to be called straight after the knock-back, before a frame passes, while the parts are
  // at their full kick: for the Sniper GunParts stands at z = -2 and TopPart at -1.7. With moved
  // false both must be at zero, their place of rest.
  Transform* parts = gun._gunPartsParent ? &gun._gunPartsParent->transform() : nullptr;
  ASSERT_NE(parts, nullptr);
  const float kick = moved ? r.partsKick : 0;
  EXPECT_LT(Vector3::Distance(parts->localPosition(), Vector3{0, 0, -kick}), 1e-4f) << "the whole gun";
  const float tilt = moved ? r.tilt : 0;
  EXPECT_LT(Quaternion::Angle(parts->localRotation(), Quaternion::Euler(tilt, 0, 0)), 0.01f) << "the muzzle";
  if (Transform* top = Part(gun, "TopPart")) {
    const float k = moved ? r.topKick : 0;
    EXPECT_LT(Vector3::Distance(top->localPosition(), Vector3{0, 0, -k}), 1e-4f) << "the top part";
  }
  // The hopper's kick of 0.2 is checked for this one type and has no column in Row.
  if (std::string(r.type) == "PaintballGun") {
    Transform* hopper = Part(gun, "Magazine");
    EXPECT_LT(Vector3::Distance(hopper->localPosition(), Vector3{0, 0, moved ? -0.2f : 0}), 1e-4f) << "the hopper";
  }
}

// Takes each weapon through three recoils and compares counts taken just before and just after.
// Parts, pulses and casings are read at once, the sound one frame later and the quarter turn after
// 0.35 s, so the order of these checks matters.
TEST_F(WeaponTypesTest, EachTypeRecoilsInItsOwnWay) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.type);
    EXPECT_EQ(r.overrides(), r.expected) << "the operations it declares itself";
    Gun* gun = Weapon(r.type);
    ASSERT_NE(gun, nullptr);
    const ComponentType* type = ComponentRegistry::Instance().TypeOf(*gun);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->name, r.type) << "the tier's template carries its type";
    tw.Frames(1);  // the spinning part takes its transform

    // Let every part come to rest, then one recoil of each kind.
    const auto settle = [&] { tw.Seconds(2.0f); };
    Transform* middle = r.turns ? Part(*gun, r.turns) : nullptr;
    auto* rotator = gun->GetComponentInChildren<ConstantRotator>();
    // A spinning part and a spin speed go together: the HaloGun, LazerGun and Minigun must have a
    // rotator and the others must not.
    EXPECT_EQ(rotator != nullptr, r.spin > 0);
    for (const int mode : {0, 1, 2}) {  // a real shot's, an empty shot's, a real shot's while assembling
      SCOPED_TRACE(mode == 0 ? "KnockBack" : mode == 1 ? "KnockBackWithNoHaptic" : "KnockBack while assembling");
      settle();
      // Set only after the parts have settled, so in the last mode a part off its place can only
      // have been moved by this recoil.
      gun->_isAssembling = mode == 2;
      const float middleBefore = middle ? middle->localEulerAngles().z : 0;
      const int casings = Showing("SpentCasing");
      const int pulses = Pulses();
      const int pulsesOfKind = Haptics::Played(r.pulse);
      const int plays = device.playsRequested();
      // Read before the recoil, because CasingPoint hangs under GunParts and moves with the kick;
      // for the Sniper it would be 2 units further back afterwards.
      const Vector3 casingPoint = Part(*gun, "CasingPoint")->position();
      if (mode == 1) gun->KnockBackWithNoHaptic();
      else gun->KnockBack();

      const bool feedback = mode != 1;
      EXPECT_EQ(Pulses() - pulses, feedback ? 1 : 0);
      EXPECT_EQ(Haptics::Played(r.pulse) - pulsesOfKind, feedback ? 1 : 0);
      EXPECT_EQ(Showing("SpentCasing") - casings, r.casing > 0 ? 1 : 0);
      if (r.casing > 0) {
        GameObject* casing = nullptr;
        for (Transform* c : particles->transform().children())
          if (c->gameObject().name() == "SpentCasing" && c->gameObject().activeInHierarchy()) casing = &c->gameObject();
        ASSERT_NE(casing, nullptr);
        EXPECT_LT(Vector3::Distance(casing->transform().position(), casingPoint), 1e-4f) << "thrown out before the kick";
        EXPECT_FLOAT_EQ(casing->transform().localScale().x, r.casing);
      }
      // The burst is expected in all three modes, even while the other parts hold still.
      if (r.spin > 0) {
        EXPECT_FLOAT_EQ(rotator->rotateSpeed, r.spin);
      }
      // Without checksAssembling, as for the PaintballGun, the parts kick even while a tier
      // assembles.
      const bool moves = mode != 2 || !r.checksAssembling;
      ExpectPartsMoved(*gun, r, moves);

      tw.Frames(1);  // sounds start a frame later
      // The taser is silent while a tier assembles.
      const bool sounds = feedback && !(mode == 2 && std::string(r.type) == "Taser");
      ASSERT_EQ(device.playsRequested() - plays, sounds ? 1 : 0);
      if (sounds) {
        const auto last = device.recentPlays().back();
        EXPECT_EQ(last.clip, r.sound);
        EXPECT_FLOAT_EQ(last.params.volume, r.volume);
        EXPECT_GE(last.params.pitch, r.minPitch);
        EXPECT_LE(last.params.pitch, r.maxPitch);
      }
      if (middle) {
        tw.Seconds(0.35f);
        // DeltaAngle takes the shorter way round, so a turn from 270 to 0 reads as 90 and not as
        // -270. The wait lets the roll finish.
        const float turned = Mathf::DeltaAngle(middleBefore, middle->localEulerAngles().z);
        EXPECT_NEAR(turned, moves ? 90.0f : 0.0f, 0.5f) << "the drum or cylinder";
      }
    }
    // Cleared before the pitch check, since the Taser makes no sound while assembling and 40 plays
    // are expected.
    gun->_isAssembling = false;

    // The pitch is drawn across the whole range.
    settle();
    const int plays = device.playsRequested();
    for (int i = 0; i < 40; ++i) gun->KnockBack();
    tw.Frames(1);
    const auto recent = device.recentPlays();
    ASSERT_EQ(device.playsRequested() - plays, 40);
    float lo = 10, hi = 0;
    for (size_t i = recent.size() - 40; i < recent.size(); ++i) {
      lo = std::min(lo, recent[i].params.pitch);
      hi = std::max(hi, recent[i].params.pitch);
    }
    // For 0.8 to 1.0 a quarter is 0.05: the lowest pitch must be under 0.85 and the highest over
    // 0.95. With an even draw, 40 tries miss one given quarter about once in 100,000 runs.
    const float quarter = (r.maxPitch - r.minPitch) * 0.25f;
    EXPECT_GE(lo, r.minPitch);
    EXPECT_LT(lo, r.minPitch + quarter);
    EXPECT_LE(hi, r.maxPitch);
    EXPECT_GT(hi, r.maxPitch - quarter);
    tw.world().DestroyImmediate(&gun->gameObject());
  }
}

// The health is compared right after the shot and again after the pellets have landed, so a pellet
// that cost damage on landing would show.
TEST_F(WeaponTypesTest, AShotgunShotCostsItsDamageOnceAndItsPelletsGoBackToThePool) {
  Manager(true);
  Gun* gun = Weapon("Shotgun");
  BreakableObstacle* target = Block({0, 0, 10});
  tw.Frames(1);  // the pool is built
  gun->Fire(target->transform());
  EXPECT_EQ(target->health, 10000 - gun->damage) << "once, though five pellets fly";
  PoolController* pool = gun->_poolController.Get();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->bulletPool->countActive(), Shotgun::kPellets);
  tw.Seconds(0.5f);
  EXPECT_EQ(Showing("PelletImpact"), Shotgun::kPellets) << "a blast where each pellet lands";
  EXPECT_EQ(pool->bulletPool->countActive(), 0);
  EXPECT_EQ(Roots("Pellet"), 0) << "the pellets are back in the pool, switched off";
  EXPECT_EQ(target->health, 10000 - gun->damage);

  // An empty shot's pellets are new and go a second after they land.
  gun->EmptyFire();
  EXPECT_EQ(Roots("Pellet"), Shotgun::kPellets);
  // The pooled pellets were gone by this time; the new ones are still there after 0.5 s and gone
  // by 1.5 s.
  tw.Seconds(0.5f);
  EXPECT_EQ(Roots("Pellet"), Shotgun::kPellets);
  tw.Seconds(1.0f);
  EXPECT_EQ(Roots("Pellet"), 0);
}

// The blocks around the middle one probe the box: 3 to the side and 2 to the side with 1 behind
// are inside, 6 to the side is outside. With damage d the target loses 2d and its neighbours d
// each.
TEST_F(WeaponTypesTest, AGrenadeDamagesEveryTargetInItsBoxAndALoneTargetTwice) {
  Gun* gun = Weapon("GrenadeLauncher");
  const int d = gun->damage;
  BreakableObstacle* middle = Block({0, 0, 12});
  BreakableObstacle* left = Block({-3, 0, 12});
  BreakableObstacle* behind = Block({2, 0, 13});
  BreakableObstacle* far = Block({6, 0, 12});
  gun->Fire(middle->transform());
  EXPECT_EQ(middle->health, 10000) << "nothing until it lands";
  tw.Seconds(1.0f);
  EXPECT_EQ(middle->health, 10000 - 2 * d) << "the hit and the blast";
  EXPECT_EQ(left->health, 10000 - d);
  EXPECT_EQ(behind->health, 10000 - d);
  EXPECT_EQ(far->health, 10000) << "outside the box";
  for (BreakableObstacle* b : {middle, left, behind, far}) tw.world().DestroyImmediate(&b->gameObject());

  BreakableObstacle* lone = Block({0, 0, 12});
  gun->Fire(lone->transform());
  tw.Seconds(1.0f);
  EXPECT_EQ(lone->health, 10000 - 2 * d);

  // A target gone while the grenade flies: the blast still catches the others.
  BreakableObstacle* gone = Block({0, 0, 12});
  BreakableObstacle* beside = Block({2, 0, 12});
  gun->Fire(gone->transform());
  // The target goes before any time passes, so the grenade is still in flight; with no one to hit
  // directly, the neighbour loses d from the blast.
  tw.world().DestroyImmediate(&gone->gameObject());
  tw.Seconds(1.0f);
  EXPECT_EQ(beside->health, 10000 - d);
  tw.world().DestroyImmediate(&beside->gameObject());

  // A gun switched off while its grenade flies (a skin replacing its tier): it still lands.
  BreakableObstacle* last = Block({0, 0, 12});
  gun->Fire(last->transform());
  // The landing must not depend on the gun being active: both the hit and the blast still count.
  gun->gameObject().SetActive(false);
  tw.Seconds(1.0f);
  EXPECT_EQ(last->health, 10000 - 2 * d);
}

// The struck target loses d and not 2d as with a grenade. The blast reaches wider too: 8 to the
// side is caught and 13 is not, where the grenade's box already leaves out 6.
TEST_F(WeaponTypesTest, ARocketDamagesOnlyByItsBlast) {
  Gun* gun = Weapon("RocketLauncher");
  const int d = gun->damage;
  BreakableObstacle* target = Block({0, 0, 12});
  BreakableObstacle* wide = Block({8, 0, 12});
  BreakableObstacle* far = Block({13, 0, 12});
  gun->Fire(target->transform());
  EXPECT_EQ(target->health, 10000);
  tw.Seconds(1.0f);
  EXPECT_EQ(target->health, 10000 - d) << "once, from the blast";
  EXPECT_EQ(wide->health, 10000 - d);
  EXPECT_EQ(far->health, 10000);
}

TEST_F(WeaponTypesTest, RepeatedFireOrElectricityStartsOnce) {
  const struct {
    const char* type;
    const char* effect;
    int tick;  // damage every 0.2 s
    // A pointer to a data member, so one loop can read isBurning for the flame and isElectrified
    // for the taser.
    bool Breakable::*started;
  } cases[] = {{"FlameThrower", "Fire", 5, &Breakable::isBurning}, {"Taser", "Electricity", 2, &Breakable::isElectrified}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Gun* gun = Weapon(c.type);
    BreakableObstacle* target = Block({0, 0, 10});
    for (int i = 0; i < 3; ++i) gun->Fire(target->transform());
    EXPECT_TRUE(target->*c.started);
    int effects = 0;
    for (Transform* child : target->transform().children()) effects += child->gameObject().name() == c.effect;
    EXPECT_EQ(effects, 1);
    EXPECT_EQ(target->health, 10000 - 3 * gun->damage);
    tw.Seconds(0.5f);  // ticks at 0.2 and 0.4, one chain only
    // The three shots count in full but the ticks once: two ticks of 5 cost 10 for the flame,
    // where three chains would cost 30; for the taser it is 4 and not 12.
    EXPECT_EQ(target->health, 10000 - 3 * gun->damage - 2 * c.tick);
    tw.world().DestroyImmediate(&target->gameObject());
    tw.world().DestroyImmediate(&gun->gameObject());
  }
}

TEST_F(WeaponTypesTest, APaintballPaintsItsTargetAndItsSplashInOneColour) {
  auto* gun = static_cast<PaintballGun*>(Weapon("PaintballGun"));
  ASSERT_GE(gun->_colors.size(), 2u);
  BreakableObstacle* target = Block({0, 0, 10});
  const MeshRenderer* model = target->breakableObstacleModel->gameObject().GetComponent<MeshRenderer>();
  std::vector<Color> seen;
  for (int shot = 0; shot < 8; ++shot) {
    SCOPED_TRACE(shot);
    gun->Fire(target->transform());
    // The target is painted by Fire itself, before the ball lands, so its colour is known in time
    // to compare the ball in flight and later the splash with it.
    const Color paint = model->color;
    EXPECT_NE(std::find(gun->_colors.begin(), gun->_colors.end(), paint), gun->_colors.end());
    EXPECT_EQ(paint.a, 1.0f);
    if (std::find(seen.begin(), seen.end(), paint) == seen.end()) seen.push_back(paint);
    // The ball in flight trails its paint.
    GameObject* ball = nullptr;
    for (GameObject* r : tw.world().roots())
      if (r->name() == "PaintballBullet" && r->activeSelf()) ball = r;
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->transform().GetChild(0)->gameObject().GetComponent<ParticleSystem>()->startColor, paint);
    tw.Seconds(0.3f);
    GameObject* splash = nullptr;
    for (Transform* c : particles->transform().children())
      if (c->gameObject().name() == "PaintSplat" && c->gameObject().activeInHierarchy()) splash = &c->gameObject();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->GetComponent<ParticleSystem>()->startColor, paint);
    EXPECT_EQ(splash->transform().GetChild(0)->gameObject().GetComponent<ParticleSystem>()->startColor, paint);
    tw.Seconds(1.5f);  // the splash plays out and the ball is gone
  }
  EXPECT_GE(seen.size(), 2u) << "the colour is drawn from the gun's";
}

TEST_F(WeaponTypesTest, TheFlameBurnsWhileTheFlamethrowerIsTheGun) {
  auto* game = tw.Spawn<GameManager>("Game");
  GunManager* guns = Manager(true);
  auto* flamethrower = static_cast<FlameThrower*>(Weapon("FlameThrower"));
  Gun* other = Weapon("GrenadeLauncher");
  tw.Frames(1);  // the flamethrower starts following the changes of gun
  ParticleSystem* flame = flamethrower->flameEffect.Get();
  ASSERT_NE(flame, nullptr);
  EXPECT_FALSE(flame->isPlaying()) << "out until the flamethrower is the gun";
  // Counted after the flamethrower has begun to listen, so its own listener is included and the
  // count drops by one when it is destroyed.
  const int listeners = game->OnGunChanged.Count();

  // The current gun is set before the event is raised, since the flame is to follow whichever gun
  // is current at that moment.
  guns->currentGun = flamethrower;
  game->OnGunChanged.Invoke(9);
  EXPECT_TRUE(flame->isPlaying());
  guns->currentGun = other;
  game->OnGunChanged.Invoke(10);
  EXPECT_FALSE(flame->isPlaying());

  // A flamethrower replaced (by its skin) stops listening.
  tw.world().DestroyImmediate(&flamethrower->gameObject());
  EXPECT_EQ(game->OnGunChanged.Count(), listeners - 1);
  // Raised once more to show that nothing of the destroyed flamethrower is called.
  game->OnGunChanged.Invoke(9);
}

TEST_F(WeaponTypesTest, OverrideShotsReturnTheirBulletsToThePool) {
  Manager(true);
  // The taser takes its darts from the pool whenever the gun manager pools bullets,
  // even with the remote pool switch off.
  const struct {
    const char* type;
    const char* poolSwitch;
  } cases[] = {{"FlameThrower", "true"}, {"GrenadeLauncher", "true"}, {"PaintballGun", "true"},
               {"RocketLauncher", "true"}, {"Taser", "true"}, {"Taser", "false"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + ", object_bool_active " + c.poolSwitch);
    // Set before the weapon is made, so it is in force through Init and while the pool is built.
    tw.services().analytics.SetRemoteValue("object_bool_active", c.poolSwitch);
    Gun* gun = Weapon(c.type);
    BreakableObstacle* target = Block({0, 0, 10});
    tw.Frames(1);
    PoolController* pool = gun->_poolController.Get();
    ASSERT_NE(pool, nullptr);
    // Each wait lets the bullet return before the next shot. A shot fired sooner would need a
    // second bullet, and the pool would no longer end with just one.
    for (int i = 0; i < 4; ++i) {
      gun->Fire(target->transform());
      EXPECT_EQ(pool->bulletPool->countActive(), 1);
      tw.Seconds(0.5f);
    }
    EXPECT_EQ(pool->bulletPool->countActive(), 0);
    EXPECT_EQ(pool->bulletPool->countInactive(), 1) << "one bullet, taken and returned each shot";
    tw.world().DestroyImmediate(&target->gameObject());
    tw.world().DestroyImmediate(&gun->gameObject());
  }
}

}  // namespace
}  // namespace rs::test
