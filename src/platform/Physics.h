#pragma once
// Physics seam of the engine: the world steps the installed physics system after
// the frame's updates; the system delivers trigger contacts to components.
// Colliders, queries and rigid bodies are declared by the physics backend.

namespace rs {

class World;

class PhysicsSystem {
 public:
  virtual ~PhysicsSystem() = default;
  /// Advances the simulation by one fixed step (game seconds) and delivers contacts.
  virtual void Step(World& world, float fixedSeconds) = 0;
};

}  // namespace rs
