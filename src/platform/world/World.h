#pragma once
// The running game: the scene graph of the loaded scene, the systems it runs on
// (input, tweens, physics, the renderer) and the frame loop that steps them.
//
// Frame order: input → service reports → frame-begin hooks → new components' Start
// → Update → physics steps (trigger contacts) → tweens → timed sequences →
// LateUpdate → deferred destroys → end-of-frame work (scene loads) → store commit
// → render.
#include <memory>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputTape.h"
#include "platform/scene/SceneGraph.h"

namespace rs {

class PhysicsSystem;
class Renderer;
class TweenManager;

class World : public SceneGraph {
 public:
  World();
  ~World() override;

  /// The world the game code reaches: the most recently created (or made
  /// current) one that still exists.
  static World& Current();
  static bool HasCurrent();
  void MakeCurrent() override;

  /// Runs one frame that lasted `realSeconds` of real time.
  void Frame(float realSeconds);
  /// Orderly quit: OnApplicationQuit on every component, then the store is committed.
  void Quit();

  InputState& input() { return input_; }
  TweenManager& tweens() { return *tweens_; }
  /// Input source polled at each frame start (not owned; nullptr: no input).
  void SetInputSource(InputSource* source) { inputSource_ = source; }
  /// Tape that each frame's input is noted on as it reaches the input state, whatever
  /// the source (not owned; nullptr: none). A record of the run keeps it.
  void SetInputTape(InputTape* tape) { inputTape_ = tape; }
  /// Physics stepped after the updates (not owned; nullptr: none). A new world has the
  /// system the physics backend registered (PhysicsSystem::SetDefaultFactory).
  void SetPhysics(PhysicsSystem* physics);
  PhysicsSystem* physics() const { return physics_; }
  /// Renderer drawn at the end of each frame (not owned; nullptr: none).
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* renderer() const { return renderer_; }

 private:
  InputState input_;
  InputSource* inputSource_ = nullptr;
  InputTape* inputTape_ = nullptr;
  std::vector<PointerEvent> eventScratch_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<PhysicsSystem> defaultPhysics_;  // made by the registered backend; outlives the objects
  PhysicsSystem* physics_ = nullptr;
  Renderer* renderer_ = nullptr;
  double physicsAccumulator_ = 0;
};

}  // namespace rs
