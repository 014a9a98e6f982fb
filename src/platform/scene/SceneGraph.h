#pragma once
// Every object of the loaded scene (plus the ones that survive scene loads), their
// hooks, the clock, the random source and timed sequences. The world (world/World.h)
// derives from it and adds the systems and the frame loop; the steps of a frame that
// belong to objects (starts, updates, deferred destroys, end-of-frame work) are here.
//
// Systems above the scene graph (input, tweens, physics) are reached by the code of
// their own module through system<T>(): the world that owns them registers them.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"
#include "platform/scene/Time.h"

namespace rs {

class BackgroundLoadPacer;
class CoroutineScheduler;

class SceneGraph {
 public:
  /// A bare graph, for building object trees without running them (the asset
  /// checker); the game runs in a World.
  SceneGraph();
  virtual ~SceneGraph();
  SceneGraph(const SceneGraph&) = delete;
  SceneGraph& operator=(const SceneGraph&) = delete;

  /// The graph the static accessors (Time, Input, Random, T::Instance) use:
  /// the most recently created one that still exists.
  static SceneGraph& Current();
  static bool HasCurrent();
  virtual void MakeCurrent();
  /// Set by a program that never draws any graph (the headless one; through
  /// DrawDeferred::SetNothingDraws): work that only feeds the picture may be skipped.
  static void SetNothingDraws(bool nothingDraws) { nothingDraws_ = nothingDraws; }
  static bool nothingDraws() { return nothingDraws_; }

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
  /// Whether FindObjectOfType<T> walks to `c`, T being its type: it is its object's first
  /// live T, and that object and every one above it are active, up to a root of this graph.
  template <class T>
  bool Reaches(const T& c) const {
    const GameObject* go = static_cast<const Component&>(c).owner_;
    if (!go || &go->world() != this) return false;
    if (go->GetComponent<T>() != &c) return false;
    for (;;) {
      if (!go->activeInHierarchy()) return false;
      const Transform* up = go->transform().parent();
      if (!up) break;
      go = &up->gameObject();
    }
    return std::find(roots_.begin(), roots_.end(), go) != roots_.end();
  }
  /// Changes whenever a lookup by type may find something it did not find before: a
  /// component added, an object switched on, a graph made (any graph, any thread).
  /// While it stays the same, a search that came back empty would again.
  static uint64_t findableCount() { return findableCount_.load(std::memory_order_relaxed); }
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
    explicit ConstructionScope(SceneGraph& w) : world_(w) { ++world_.constructionDepth_; }
    ~ConstructionScope() { --world_.constructionDepth_; }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
   private:
    SceneGraph& world_;
  };
  /// Wakes a tree built inside a construction scope: Awake then OnEnable for each
  /// component of each active object, parents before children, in order.
  void Wake(GameObject* root);
  bool constructing() const { return constructionDepth_ > 0; }

  // ---- Frame steps ----
  /// Called at the start of every frame, after input (service reports, background loads).
  /// Returns a token for RemoveFrameBeginHook.
  int AddFrameBeginHook(std::function<void()> fn);
  void RemoveFrameBeginHook(int token);
  /// One-shot work at the end of this frame, after the deferred destroys (scene loads).
  void RunAtEndOfFrame(std::function<void()> fn);

  GameClock& clock() { return clock_; }
  const GameClock& clock() const { return clock_; }
  RandomSource& random() { return random_; }
  CoroutineScheduler& coroutines() { return *coroutines_; }

  // ---- Systems ----
  /// The system of type T registered here (input, tweens, physics), or nullptr.
  /// One index per type: no search.
  template <class T>
  T* system() const {
    const size_t i = SystemIndex<T>();
    return i < systems_.size() ? static_cast<T*>(systems_[i]) : nullptr;
  }
  /// Registers (or, with nullptr, removes) the system of type T. Not owned.
  template <class T>
  void SetSystem(T* system) {
    const size_t i = SystemIndex<T>();
    if (i >= systems_.size()) systems_.resize(i + 1, nullptr);
    systems_[i] = system;
  }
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
    /// When set, decides when each background load counts as read instead (not owned).
    BackgroundLoadPacer* loadPacer = nullptr;
    /// Background loads begun in this world so far (a load's serial number).
    int backgroundLoadsBegun = 0;
  };
  SceneSlot& scenes() { return scenes_; }
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

 protected:
  /// The steps of a frame that belong to objects, for the world's frame loop.
  void RunFrameBeginHooks();
  void RunStarts();
  void RunUpdates(bool late);
  void RunDeferredDestroys();
  void RunEndOfFrameWork();
  /// OnApplicationQuit on every awake component of an active object.
  void CallApplicationQuit();
  /// Destroys every object, survivors included (what a world does when it goes).
  void DestroyAllObjects();

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  static inline std::atomic<uint64_t> findableCount_{0};
  static inline bool nothingDraws_ = false;
  static void NoteFindable() { findableCount_.fetch_add(1, std::memory_order_relaxed); }

  static size_t NextSystemIndex();
  template <class T>
  static size_t SystemIndex() {
    static const size_t index = NextSystemIndex();
    return index;
  }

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

  GameClock clock_;
  RandomSource random_;
  std::unique_ptr<CoroutineScheduler> coroutines_;
  std::vector<void*> systems_;  // by SystemIndex<T>()

  std::vector<std::unique_ptr<GameObject>> objects_;  // owner; order not meaningful
  std::vector<GameObject*> roots_;                    // hierarchy order
  UpdateList updates_;       // enabled components that have an Update
  UpdateList lateUpdates_;   // enabled components that have a LateUpdate
  std::vector<Ref<Component>> startQueue_;
  std::vector<PendingDestroy> pendingDestroys_;
  std::vector<std::pair<int, std::shared_ptr<std::function<void()>>>> frameBeginHooks_;
  int nextHookToken_ = 1;
  std::vector<std::function<void()>> endOfFrame_;
  SceneSlot scenes_;
  int constructionDepth_ = 0;
  bool quitRequested_ = false;
};

}  // namespace rs
