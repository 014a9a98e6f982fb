/*
 * Forwards physics queries to the system of the current scene graph, looked up anew on each call.
 * Without a graph or a system in it, queries find nothing and SetGravity has no effect. Systems
 * are made by the factory given to SetDefaultFactory; until one is set, CreateDefault returns
 * null.
 */
#include "platform/physics/Physics.h"

#include "platform/scene/SceneGraph.h"

namespace rs {
namespace {
// Set by the backend's static initialiser; constant-initialised, so always ready.
PhysicsSystem::Factory defaultFactory = nullptr;

// HasCurrent is asked first, so Current is not called when there is no graph.
PhysicsSystem* CurrentSystem() { return SceneGraph::HasCurrent() ? SceneGraph::Current().system<PhysicsSystem>() : nullptr; }
}  // namespace

void PhysicsSystem::SetDefaultFactory(Factory factory) { defaultFactory = factory; }

std::unique_ptr<PhysicsSystem> PhysicsSystem::CreateDefault(SceneGraph& world) {
  return defaultFactory ? defaultFactory(world) : nullptr;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t mask, RaycastHit& hit) {
  hit = {};
  PhysicsSystem* system = CurrentSystem();
  if (system && system->Raycast(origin, direction, maxDistance, mask, hit)) return true;
  // The system may have written to hit before reporting a miss, so it is emptied again.
  hit = {};
  return false;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t mask) {
  RaycastHit hit;
  return Raycast(origin, direction, maxDistance, mask, hit);
}

bool Physics::AnyNear(Vector3 min, Vector3 max, uint32_t mask) {
  PhysicsSystem* system = CurrentSystem();
  return system && system->AnyNear(min, max, mask);
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                           uint32_t mask) {
  std::vector<Collider*> results;
  OverlapBox(center, halfExtents, orientation, mask, results);
  return results;
}

int Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, uint32_t mask,
                        std::vector<Collider*>& results) {
  // Cleared even when there is no system, so results of an earlier query are not counted; the
  // vector keeps its capacity for reuse.
  results.clear();
  if (PhysicsSystem* system = CurrentSystem()) system->OverlapBox(center, halfExtents, orientation, mask, results);
  return static_cast<int>(results.size());
}

Vector3 Physics::gravity() {
  PhysicsSystem* system = CurrentSystem();
  // The fallback is fixed: a gravity set while no system exists is not remembered.
  return system ? system->gravity() : Vector3{0, -9.81f, 0};
}

void Physics::SetGravity(Vector3 gravity) {
  if (PhysicsSystem* system = CurrentSystem()) system->SetGravity(gravity);
}

}  // namespace rs
