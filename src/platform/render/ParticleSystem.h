#pragma once
// A particle effect: a CPU simulation of small billboards (soft discs or squares)
// that are emitted over time and in bursts, fly, fall, fade and shrink. Effects are
// templates (assets/prefabs/Effects/...) whose fields say how they look; the game
// instantiates them where something happens.
//
// - Time runs on the game clock. `duration` is one cycle of emission; a looping
//   system starts a new cycle after each, a non-looping one stops emitting.
// - Scale is honoured: the object's world scale scales where particles start,
//   their speed, gravity and size, so an effect scaled ×2 looks the same, twice
//   as large.
// - Local simulation: particles move with the object (an effect that follows its
//   parent). World simulation: once emitted they stay in the world.
// - stopAction Destroy: once the system has stopped and its last particle has
//   died, the object is destroyed (effects clean up after themselves).
// - Play, Stop and Clear also act on the particle systems of child objects.
// - Each system draws from its own random source, so effects never change the
//   game's random numbers: with a randomSeed every Play replays the same effect,
//   with 0 each system keeps one sequence seeded from the object.
// - In a program that draws nothing (DrawDeferred::nothingDraws) particles are
//   emitted and age as on screen but do not fly: the counts, the end of an effect
//   and its stop action are the same, their places are not worked out.
// - A system whose object lies under a screen canvas is a UI effect: the widget
//   pass draws it in screen pixels (the world space of a screen canvas), in the
//   widget order of its place in the tree, and the 3-D renderer skips it. Sizes,
//   speeds and gravity are then in canvas units.
#include <cstdint>
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/assets/FloatRange.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Random.h"
#include "platform/scene/Transform.h"

namespace rs {

enum class ParticleShape { Cone, Sphere, Hemisphere, Point };
RS_ENUM_NAMES(ParticleShape, {ParticleShape::Cone, "Cone"}, {ParticleShape::Sphere, "Sphere"},
              {ParticleShape::Hemisphere, "Hemisphere"}, {ParticleShape::Point, "Point"})

enum class ParticleSpace { Local, World };
RS_ENUM_NAMES(ParticleSpace, {ParticleSpace::Local, "Local"}, {ParticleSpace::World, "World"})

enum class ParticleStopAction { None, Disable, Destroy };
RS_ENUM_NAMES(ParticleStopAction, {ParticleStopAction::None, "None"}, {ParticleStopAction::Disable, "Disable"},
              {ParticleStopAction::Destroy, "Destroy"})

enum class ParticleLook { Circle, Square };
RS_ENUM_NAMES(ParticleLook, {ParticleLook::Circle, "Circle"}, {ParticleLook::Square, "Square"})

enum class ParticleBlend { Alpha, Additive };
RS_ENUM_NAMES(ParticleBlend, {ParticleBlend::Alpha, "Alpha"}, {ParticleBlend::Additive, "Additive"})

/// `count` particles at once, `time` seconds into each cycle.
struct ParticleBurst {
  float time = 0.0f;
  int count = 10;
  static void DeclareFields(FieldList<ParticleBurst>& f) {
    f.Add("time", &ParticleBurst::time).Add("count", &ParticleBurst::count);
  }
};

/// One live particle. Position and velocity are in the object's space for local
/// simulation, in world space otherwise.
struct Particle {
  Vector3 position;
  Vector3 velocity;
  Color color;
  float size = 1.0f;      ///< start size (world simulation: scale included)
  float rotation = 0.0f;  ///< degrees
  float spin = 0.0f;      ///< degrees a second
  float age = 0.0f;
  float lifetime = 1.0f;
};

class ParticleSystem : public Component {
 public:
  static void DeclareFields(FieldList<ParticleSystem>& f);

  // Main settings.
  float duration = 1.0f;          ///< seconds of one emission cycle
  bool looping = false;
  bool playOnAwake = true;
  float startDelay = 0.0f;
  FloatRange startLifetime{1.0f};
  FloatRange startSpeed{3.0f};
  FloatRange startSize{0.3f};
  FloatRange startRotation{0.0f};   ///< degrees
  FloatRange spin{0.0f};            ///< degrees a second
  Color startColor = Color::white();
  /// When not empty, each particle takes one of these instead of startColor.
  std::vector<Color> randomColors;
  /// Multiplies the standard gravity (9.81 units/s² down).
  float gravityModifier = 0.0f;
  /// Fraction of speed lost each second (air drag).
  float drag = 0.0f;
  /// Size and alpha at the end of life, as fractions of the start (linear over life).
  float endSize = 1.0f;
  float endAlpha = 0.0f;
  int maxParticles = 500;
  ParticleSpace simulationSpace = ParticleSpace::Local;
  ParticleStopAction stopAction = ParticleStopAction::None;
  // Emission.
  float rateOverTime = 10.0f;       ///< particles a second
  std::vector<ParticleBurst> bursts;
  // Shape: where particles start and where they fly, in the object's space. The
  // cone opens around the object's up axis (+y).
  ParticleShape shape = ParticleShape::Cone;
  float shapeAngle = 25.0f;         ///< cone half-angle, degrees
  float shapeRadius = 0.1f;
  // Look.
  ParticleLook look = ParticleLook::Circle;
  ParticleBlend blend = ParticleBlend::Alpha;
  uint32_t randomSeed = 0;

  /// Starts (or restarts after a stop) from the beginning of a cycle, with children.
  void Play(bool withChildren = true);
  /// Stops emitting; with clear, the live particles go too.
  void Stop(bool withChildren = true, bool clear = false);
  /// Removes every live particle.
  void Clear(bool withChildren = true);
  /// Emits `count` particles now, whether playing or not.
  void Emit(int count);
  /// Advances the simulation (the frame loop does this in Update).
  void Simulate(float seconds);

  /// Emitting (started and not stopped or finished).
  bool isPlaying() const { return playing_; }
  /// Not emitting and no particle left.
  bool isStopped() const { return !playing_ && particles_.empty(); }
  int particleCount() const { return int(particles_.size()); }
  /// Seconds into the current cycle (delay excluded).
  float time() const { return cycleTime_; }
  const std::vector<Particle>& particles() const { return particles_; }
  /// Average of the world scale's axes: what sizes are multiplied by.
  float WorldScale() const;
  /// Calls draw(particle, world position, size, alpha) for each living particle as it
  /// looks now (size and alpha over its life, local simulation placed and scaled by the
  /// object), skipping those shrunk or faded to nothing. Both draw passes use it.
  template <class Draw>
  void ForEachDrawn(Draw&& draw) const;
  /// True when the object lies under a canvas (drawn by the widget pass, not in
  /// 3-D). Cached; looked up again only after some object changed its parent.
  bool onScreenCanvas() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// Every enabled system of every world (the renderer filters by world).
  static const std::vector<ParticleSystem*>& Enabled();

 private:
  void EmitOne();
  void Finish();
  void Seed();

  std::vector<Particle> particles_;
  RandomSource random_;
  bool seeded_ = false;
  bool playing_ = false;
  bool armed_ = false;  // played or emitted since the stop action last ran
  bool stopActionDone_ = false;
  float delayLeft_ = 0.0f;
  float cycleTime_ = 0.0f;
  float emitDebt_ = 0.0f;
  size_t nextBurst_ = 0;
  mutable uint64_t canvasCheckedAt_ = ~uint64_t{0};  // Transform::parentChangeCount() of the last look-up
  mutable bool onCanvas_ = false;
};

template <class Draw>
void ParticleSystem::ForEachDrawn(Draw&& draw) const {
  const bool local = simulationSpace == ParticleSpace::Local;
  const Matrix4x4& m = transform().localToWorldMatrix();
  const float scale = local ? WorldScale() : 1.0f;
  for (const Particle& p : particles_) {
    const float t = p.age / p.lifetime;
    const float size = p.size * scale * Mathf::LerpUnclamped(1.0f, endSize, t);
    const float alpha = p.color.a * Mathf::LerpUnclamped(1.0f, endAlpha, t);
    if (size <= 0.0f || alpha <= 0.0f) continue;
    draw(p, local ? m.MultiplyPoint3x4(p.position) : p.position, size, alpha);
  }
}

}  // namespace rs
