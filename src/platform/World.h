#pragma once
// The running game: every object of the loaded scene (plus the ones that survive
// scene loads), the frame loop, the clock, input and the random source.
//
// Frame order: input → service reports → new components' Start → Update →
// physics steps (trigger contacts) → tweens → timed sequences → LateUpdate →
// deferred destroys → end-of-frame work (scene loads) → store commit → render.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Time.h"

namespace rs {

class CoroutineScheduler;
class PhysicsSystem;
class Renderer;
class TweenManager;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The world the static accessors (Time, Input, Random, T::Instance) use:
  /// the most recently created one that still exists.
  static World& Current();
  static bool HasCurrent();
  void MakeCurrent();

  // ---- Objects ----
  /// Creates an active, empty object (as a root, or under parent keeping local pose zero).
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  /// Destroys an object or a component at the end of this frame, or `delay` game
  /// seconds later. Asking twice is harmless (the earlier time wins).
  void Destroy(Object* object, float delay = 0);
  /// Destroys now: OnDisable, OnDestroy, then every Ref to it reads empty.
  /// Not for the object whose hook is running; use Destroy there.
  void DestroyImmediate(Object* object);
  /// Keeps a root object (moved to the root if it is a child) across scene loads.
  void DontDestroyOnLoad(GameObject* object);
  /// Destroys every root that does not survive scene loads (what a scene load does first).
  void DestroySceneObjects();
  /// Root objects in hierarchy order.
  const std::vector<GameObject*>& roots() const { return roots_; }
  /// Number of live objects.
  size_t objectCount() const { return objects_.size(); }

  /// First component of type T on an active object, in hierarchy order.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (GameObject* r : roots_)
      if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  /// Every component of type T on active objects, in hierarchy order.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (GameObject* r : roots_) r->GetComponentsInChildren(out, includeInactive);
    return out;
  }
  /// Active object by name, or by a path "Root/Child/Grandchild".
  GameObject* Find(std::string_view nameOrPath) const;
  /// First active object with this tag.
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;

  // ---- Building object trees (loaders, templates) ----
  /// While a scope is open, new objects and components do not wake (no Awake or
  /// OnEnable) until Wake is called on their root, so that a whole tree can be
  /// built and wired before any of its hooks runs.
  class ConstructionScope {
   public:
    explicit ConstructionScope(World& w) : world_(w) { ++world_.constructionDepth_; }
    ~ConstructionScope() { --world_.constructionDepth_; }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
   private:
    World& world_;
  };
  /// Wakes a tree built inside a construction scope: Awake then OnEnable for each
  /// component of each active object, parents before children, in order.
  void Wake(GameObject* root);
  bool constructing() const { return constructionDepth_ > 0; }

  // ---- Frame loop ----
  /// Runs one frame that lasted `realSeconds` of real time.
  void Frame(float realSeconds);
  /// Orderly quit: OnApplicationQuit on every component, then the store is committed.
  void Quit();
  /// Called at the start of every frame, after input (service reports, background loads).
  /// Returns a token for RemoveFrameBeginHook.
  int AddFrameBeginHook(std::function<void()> fn);
  void RemoveFrameBeginHook(int token);
  /// One-shot work at the end of this frame, after the deferred destroys (scene loads).
  void RunAtEndOfFrame(std::function<void()> fn);

  GameClock& clock() { return clock_; }
  const GameClock& clock() const { return clock_; }
  InputState& input() { return input_; }
  RandomSource& random() { return random_; }
  CoroutineScheduler& coroutines() { return *coroutines_; }
  TweenManager& tweens() { return *tweens_; }
  /// Input source polled at each frame start (not owned; nullptr: no input).
  void SetInputSource(InputSource* source) { inputSource_ = source; }
  /// Physics stepped after the updates (not owned; nullptr: none). A new world has the
  /// system the physics backend registered (PhysicsSystem::SetDefaultFactory).
  void SetPhysics(PhysicsSystem* physics) { physics_ = physics; }
  PhysicsSystem* physics() const { return physics_; }
  /// Renderer drawn at the end of each frame (not owned; nullptr: none).
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* renderer() const { return renderer_; }
  /// Which scene is loaded here and which load is waiting for the end of the frame
  /// (kept by SceneManager).
  struct SceneSlot {
    std::string active;
    std::string pending;
    bool queued = false;
    /// > 0: a background load takes this many seconds of the unscaled frame clock,
    /// however fast its worker reads (headless runs, so that they repeat); 0: it is
    /// ready as soon as its worker has read the file.
    float backgroundLoadSeconds = 0;
  };
  SceneSlot& scenes() { return scenes_; }
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  struct PendingDestroy {
    Ref<Object> object;
    double at;
  };

  void Register(GameObject* go);
  void AddRoot(GameObject* go, int index = -1);
  void RemoveRoot(GameObject* go);
  // Activation changes of a subtree (after activeSelf or the parent changed).
  void RefreshActive(GameObject& go, bool parentActive);
  void WakeComponent(Component& c);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  struct UpdateList {
    std::vector<Component*> items;  // in enable order; nullptr holes until compacted
    size_t holes = 0;
  };
  void AddToUpdateLists(Component& c);
  void RemoveFromUpdateLists(Component& c);
  static void RemoveFrom(UpdateList& list, int& slot);
  static void Compact(UpdateList& list, bool late);
  void DestroyObjectNow(GameObject& go);
  void DestroyComponentNow(Component& c);
  void FinalizeDestroy(GameObject& go);
  void RunStarts();
  void RunUpdates(bool late);
  void RunDeferredDestroys();

  GameClock clock_;
  InputState input_;
  RandomSource random_;
  std::unique_ptr<CoroutineScheduler> coroutines_;
  std::unique_ptr<TweenManager> tweens_;
  InputSource* inputSource_ = nullptr;
  std::unique_ptr<PhysicsSystem> defaultPhysics_;  // made by the registered backend; outlives the objects
  PhysicsSystem* physics_ = nullptr;
  Renderer* renderer_ = nullptr;

  std::vector<std::unique_ptr<GameObject>> objects_;  // owner; order not meaningful
  std::vector<GameObject*> roots_;                    // hierarchy order
  UpdateList updates_;       // enabled components that have an Update
  UpdateList lateUpdates_;   // enabled components that have a LateUpdate
  std::vector<Ref<Component>> startQueue_;
  std::vector<PendingDestroy> pendingDestroys_;
  std::vector<std::pair<int, std::shared_ptr<std::function<void()>>>> frameBeginHooks_;
  int nextHookToken_ = 1;
  std::vector<std::function<void()>> endOfFrame_;
  std::vector<PointerEvent> eventScratch_;
  double physicsAccumulator_ = 0;
  SceneSlot scenes_;
  int constructionDepth_ = 0;
  bool quitRequested_ = false;
};

}  // namespace rs
