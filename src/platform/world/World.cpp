/*
 * Keeps the list of live worlds and runs the frame that moves one of them forward. Frame sets the
 * clock first, because the later stages take their time from it, then reads input, steps the
 * scene, physics and tweens, and renders last. The newest entry of the list is the current world,
 * and Frame, Quit and the destructor each make their own world current before any component code
 * runs.
 */
#include "platform/world/World.h"

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/scene/CoroutineScheduler.h"
#include "platform/services/Services.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tween.h"

namespace rs {
namespace {
// Worlds alive, oldest first; the newest is current unless another was made current.
std::vector<World*>& LiveWorlds() {
  static std::vector<World*> worlds;
  return worlds;
}
}  // namespace

World::World() : tweens_(std::make_unique<TweenManager>()) {
  LiveWorlds().push_back(this);
  SetSystem<InputState>(&input_);
  SetSystem<TweenManager>(tweens_.get());
  defaultPhysics_ = PhysicsSystem::CreateDefault(*this);
  SetPhysics(defaultPhysics_.get());
}

World::~World() {
  // The objects go first, while the systems their OnDestroy may use still exist.
  MakeCurrent();
  DestroyAllObjects();
  tweens_->KillAll();
  auto& live = LiveWorlds();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

// Needs at least one live world, since back() on an empty list is undefined; HasCurrent tells
// whether there is one.
World& World::Current() { return *LiveWorlds().back(); }
bool World::HasCurrent() { return !LiveWorlds().empty(); }

void World::MakeCurrent() {
  SceneGraph::MakeCurrent();
  auto& live = LiveWorlds();
  // Taking the old entry out before the push keeps each world in the list once.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  live.push_back(this);
}

void World::SetPhysics(PhysicsSystem* physics) {
  physics_ = physics;
  SetSystem<PhysicsSystem>(physics);
}

void World::Frame(float realSeconds) {
  MakeCurrent();
  if (realSeconds < 0) realSeconds = 0;
  GameClock& c = clock();
  c.unscaledDeltaTime = realSeconds;
  // Only game time is capped and scaled. With maximumDeltaTime 0.1 and timeScale 0.5, a frame of
  // 0.4 s adds 0.05 s to time but 0.4 s to unscaledTime.
  c.deltaTime = std::min(realSeconds, c.maximumDeltaTime) * c.timeScale;
  c.time += c.deltaTime;
  c.unscaledTime += realSeconds;
  ++c.frameCount;

  eventScratch_.clear();
  if (inputSource_) inputSource_->Poll(eventScratch_);
  input_.BeginFrame(eventScratch_);
  input_.BeginTextFrame(inputSource_);
  if (inputTape_)
    inputTape_->Append(realSeconds, input_.screenWidth(), input_.screenHeight(), eventScratch_, input_.typedText(),
                       input_.keysPressed());

  Services::Tick(realSeconds);
  Audio::Tick();  // delayed voices that are due start now
  RunFrameBeginHooks();

  RunStarts();
  RunUpdates(false);

  if (physics_) {
    const double step = std::max(1e-4f, c.fixedDeltaTime);
    // Time short of a whole step waits here for later frames: with a step of 0.02, a deltaTime of
    // 0.05 runs two steps and carries 0.01 over.
    physicsAccumulator_ += c.deltaTime;
    int steps = 0;
    // Frames of exactly one step must not slip because of rounding.
    while (physicsAccumulator_ + 1e-7 >= step && steps < 8) {
      physics_->Step(*this, static_cast<float>(step));
      physicsAccumulator_ -= step;
      ++steps;
    }
    if (steps == 8) physicsAccumulator_ = 0;  // far behind: drop the debt rather than spiral
    // The rounding tolerance can let a step run a hair early, which leaves a tiny negative rest.
    if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;
  }

  tweens_->Update(c.deltaTime, realSeconds);
  coroutines().Tick();
  RunUpdates(true);
  RunDeferredDestroys();
  RunEndOfFrameWork();
  if (Prefs::HasPendingWrites()) Prefs::Commit();
  if (renderer_) renderer_->Render(*this);
}

void World::Quit() {
  MakeCurrent();
  CallApplicationQuit();
  Prefs::Commit();
}

}  // namespace rs
