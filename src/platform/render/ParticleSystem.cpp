#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/render/DrawDeferred.h"
#include "platform/render/ScreenSpaceRoot.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace rs {

void ParticleSystem::DeclareFields(FieldList<ParticleSystem>& f) {
  f.Add("duration", &ParticleSystem::duration)
      .Add("looping", &ParticleSystem::looping)
      .Add("playOnAwake", &ParticleSystem::playOnAwake)
      .Add("startDelay", &ParticleSystem::startDelay)
      .Add("startLifetime", &ParticleSystem::startLifetime)
      .Add("startSpeed", &ParticleSystem::startSpeed)
      .Add("startSize", &ParticleSystem::startSize)
      .Add("startRotation", &ParticleSystem::startRotation)
      .Add("spin", &ParticleSystem::spin)
      .Add("startColor", &ParticleSystem::startColor)
      .Add("randomColors", &ParticleSystem::randomColors)
      .Add("gravityModifier", &ParticleSystem::gravityModifier)
      .Add("drag", &ParticleSystem::drag)
      .Add("endSize", &ParticleSystem::endSize)
      .Add("endAlpha", &ParticleSystem::endAlpha)
      .Add("maxParticles", &ParticleSystem::maxParticles)
      .Add("simulationSpace", &ParticleSystem::simulationSpace)
      .Add("stopAction", &ParticleSystem::stopAction)
      .Add("rateOverTime", &ParticleSystem::rateOverTime)
      .Add("bursts", &ParticleSystem::bursts)
      .Add("shape", &ParticleSystem::shape)
      .Add("shapeAngle", &ParticleSystem::shapeAngle)
      .Add("shapeRadius", &ParticleSystem::shapeRadius)
      .Add("look", &ParticleSystem::look)
      .Add("blend", &ParticleSystem::blend)
      .Add("randomSeed", &ParticleSystem::randomSeed);
}

RS_REGISTER_COMPONENT(ParticleSystem);

namespace {
constexpr float kGravity = 9.81f;

std::vector<ParticleSystem*>& EnabledSystems() {
  static std::vector<ParticleSystem*> list;
  return list;
}

uint64_t Mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::Enabled() { return EnabledSystems(); }

void ParticleSystem::Seed() {
  if (seeded_) return;
  random_.Seed(randomSeed ? randomSeed : Mix(instanceId() + 0x51ed));
  seeded_ = true;
}

void ParticleSystem::Awake() {
  Seed();
  particles_.reserve(size_t(std::max(0, maxParticles)));
}

void ParticleSystem::OnEnable() {
  EnabledSystems().push_back(this);
  if (playOnAwake) {
    playing_ = false;
    Play(false);
  }
}

void ParticleSystem::OnDisable() {
  std::erase(EnabledSystems(), this);
  // A hidden effect loses its particles, as it would on screen.
  playing_ = false;
  particles_.clear();
}

float ParticleSystem::WorldScale() const {
  Vector3 s = transform().lossyScale();
  return (std::fabs(s.x) + std::fabs(s.y) + std::fabs(s.z)) / 3.0f;
}

bool ParticleSystem::onScreenCanvas() const {
  const uint64_t stamp = Transform::parentChangeCount();
  if (stamp != canvasCheckedAt_) {
    canvasCheckedAt_ = stamp;
    onCanvas_ = false;
    for (const Transform* t = &transform(); t && !onCanvas_; t = t->parent())
      onCanvas_ = t->gameObject().GetComponent<ScreenSpaceRoot>() != nullptr;
  }
  return onCanvas_;
}

void ParticleSystem::Play(bool withChildren) {
  if (withChildren) {
    for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>())
      if (ps != this) ps->Play(false);
  }
  if (playing_) return;
  // A fixed seed replays the same effect every time; seed 0 keeps one sequence per system.
  if (randomSeed) seeded_ = false;
  Seed();
  playing_ = true;
  armed_ = true;
  delayLeft_ = startDelay;
  cycleTime_ = 0.0f;
  emitDebt_ = 0.0f;
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  if (withChildren) {
    for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true))
      if (ps != this) ps->Stop(false, clear);
  }
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Clear(bool withChildren) {
  if (withChildren) {
    for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true))
      if (ps != this) ps->Clear(false);
  }
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  Seed();
  armed_ = true;
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  if (int(particles_.size()) >= maxParticles) return;
  Vector3 pos, dir;
  switch (shape) {
    case ParticleShape::Cone: {
      Vector2 d = random_.InsideUnitCircle();
      float spread = std::tan(Mathf::Clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
      pos = Vector3{d.x, 0, d.y} * shapeRadius;
      dir = (Vector3::up() + Vector3{d.x, 0, d.y} * spread).Normalized();
      break;
    }
    case ParticleShape::Sphere:
    case ParticleShape::Hemisphere: {
      Vector3 p = random_.InsideUnitSphere();
      if (shape == ParticleShape::Hemisphere) p.y = std::fabs(p.y);
      pos = p * shapeRadius;
      dir = p.Normalized();
      if (dir.SqrMagnitude() < 0.5f) dir = Vector3::up();
      break;
    }
    case ParticleShape::Point: {
      Vector3 p = random_.InsideUnitSphere().Normalized();
      dir = p.SqrMagnitude() < 0.5f ? Vector3::up() : p;
      break;
    }
  }
  Particle p;
  Vector3 velocity = dir * startSpeed.Draw(random_);
  p.lifetime = std::max(1e-3f, startLifetime.Draw(random_));
  p.size = startSize.Draw(random_);
  p.rotation = startRotation.Draw(random_);
  p.spin = spin.Draw(random_);
  p.color = startColor;
  if (!randomColors.empty()) {
    const Color& c = randomColors[size_t(random_.Range(0, int(randomColors.size())))];
    p.color = {c.r * startColor.r, c.g * startColor.g, c.b * startColor.b, c.a * startColor.a};
  }
  if (simulationSpace == ParticleSpace::World && !DrawDeferred::nothingDraws()) {
    const Transform& t = transform();
    p.position = t.TransformPoint(pos);
    p.velocity = t.TransformVector(velocity);
    p.size *= WorldScale();
  } else {
    p.position = pos;
    p.velocity = velocity;
  }
  particles_.push_back(p);
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
  if (dt < 0) dt = 0;
  // Age the live particles and move them. Where they fly only shows on screen: in a
  // program that draws nothing they just age, so how many live, when the last one
  // dies and when the stop action runs stay exactly as they are on screen.
  const bool moves = !DrawDeferred::nothingDraws();
  Vector3 gravity;
  float keep = 0.0f;
  if (moves) {
    gravity = {0, -kGravity * gravityModifier, 0};
    if (simulationSpace == ParticleSpace::World) gravity *= WorldScale();
    else gravity = Quaternion::Inverse(transform().rotation()) * gravity;
    keep = std::max(0.0f, 1.0f - drag * dt);
  }
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    if (moves) {
      p.velocity = (p.velocity + gravity * dt) * keep;
      p.position += p.velocity * dt;
      p.rotation += p.spin * dt;
    }
    ++i;
  }

  // Emit for the part of this step that falls inside the cycle.
  if (playing_) {
    float step = dt;
    if (delayLeft_ > 0) {
      float used = std::min(delayLeft_, step);
      delayLeft_ -= used;
      step -= used;
    }
    // Bursts fire when the cycle time crosses them: each step covers [from, end).
    while (playing_ && step > 0) {
      float cycle = std::max(duration, 1e-3f);
      float from = cycleTime_;
      float end = std::min(from + step, cycle);
      if (end <= from && end < cycle) break;  // a step too small to move the clock
      for (const ParticleBurst& b : bursts)
        if (b.time >= from && b.time < end)
          for (int k = 0; k < b.count; ++k) EmitOne();
      emitDebt_ += rateOverTime * (end - from);
      // (A hair under one: sixty 1/60 s steps of 60 a second must give 60.)
      for (; emitDebt_ >= 1.0f - 1e-4f; emitDebt_ -= 1.0f) EmitOne();
      step -= end - from;
      cycleTime_ = end;
      if (end >= cycle) {
        if (looping) cycleTime_ = 0.0f;
        else playing_ = false;
      }
    }
  }
  if (!playing_ && particles_.empty() && armed_) Finish();
}

void ParticleSystem::Finish() {
  armed_ = false;
  switch (stopAction) {
    case ParticleStopAction::None: break;
    case ParticleStopAction::Disable: gameObject().SetActive(false); break;
    case ParticleStopAction::Destroy: gameObject().world().Destroy(&gameObject()); break;
  }
}

}  // namespace rs
