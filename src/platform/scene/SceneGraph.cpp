/*
 * Owns the objects of a world and drives their components through Awake, OnEnable, Start, the
 * updates, OnDisable and OnDestroy. New and reactivated components pass through WakeComponent and
 * EnableComponent, which fill the start queue and the update lists that RunStarts and RunUpdates
 * work through. Destruction is either immediate or queued for RunDeferredDestroys. Hooks can
 * re-enter nearly all of this, so state flags are set before a hook is called, and loops use
 * indexes, copies or Refs that tolerate changes made meanwhile.
 */
#include "platform/scene/SceneGraph.h"

#include <algorithm>
#include <atomic>
#include <span>

#include "platform/core/Log.h"
#include "platform/scene/CoroutineScheduler.h"

namespace rs {
namespace {
// Graphs alive, oldest first; the newest is current unless another was made current.
std::vector<SceneGraph*>& LiveGraphs() {
  // Built on first use, so the list exists even for a graph made during static initialisation.
  static std::vector<SceneGraph*> worlds;
  return worlds;
}

template <class Fn>
void ForEachInSubtree(GameObject& root, Fn&& fn) {
  fn(root);
  for (Transform* child : root.transform().children()) ForEachInSubtree(child->gameObject(), fn);
}

// The first object of the subtree, in hierarchy order, that `pred` accepts, or nullptr.
template <class Pred>
GameObject* FirstInSubtree(GameObject& root, Pred&& pred) {
  if (pred(root)) return &root;
  for (Transform* child : root.transform().children())
    if (GameObject* found = FirstInSubtree(child->gameObject(), pred)) return found;
  return nullptr;
}
}  // namespace

SceneGraph::SceneGraph() : coroutines_(std::make_unique<CoroutineScheduler>(*this)) {
  LiveGraphs().push_back(this);
  // A new graph can get the address of a freed one. Raising the count keeps MonoSingleton from
  // applying an empty search of the old graph to this one.
  NoteFindable();
}

SceneGraph::~SceneGraph() {
  // Hooks run during the teardown reach their world through Current(), so this graph has to be the
  // newest entry until its objects are gone. The scheduler must outlive them too, as each
  // destroyed component stops its sequences there.
  SceneGraph::MakeCurrent();
  DestroyAllObjects();
  coroutines_->Clear();
  auto& live = LiveGraphs();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void SceneGraph::DestroyAllObjects() {
  // Everything goes, survivors included; hooks still see this graph as current.
  while (!roots_.empty()) DestroyObjectNow(*roots_.back());
}

size_t SceneGraph::NextSystemIndex() {
  // Relaxed order is enough: callers need distinct numbers, not any ordering of other memory.
  static std::atomic<size_t> next{0};  // a type's first use may be on a loader thread
  return next.fetch_add(1, std::memory_order_relaxed);
}

SceneGraph& SceneGraph::Current() { return *LiveGraphs().back(); }
bool SceneGraph::HasCurrent() { return !LiveGraphs().empty(); }

void SceneGraph::MakeCurrent() {
  auto& live = LiveGraphs();
  // Taken out before it is added again, so a graph is listed once and the destructor leaves no
  // stale entry.
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  live.push_back(this);
}

// ---------------------------------------------------------------- objects

void SceneGraph::Register(GameObject* go) {
  // objects_[go->worldSlot_] is the object itself at all times; DestroyObjectNow relies on this to
  // remove it without a search.
  go->worldSlot_ = objects_.size();
  objects_.emplace_back(go);
}

void SceneGraph::AddRoot(GameObject* go, int index) {
  // A negative or too large index appends.
  if (index < 0 || index >= static_cast<int>(roots_.size())) roots_.push_back(go);
  else roots_.insert(roots_.begin() + index, go);
}

void SceneGraph::RemoveRoot(GameObject* go) {
  auto it = std::find(roots_.begin(), roots_.end(), go);
  if (it != roots_.end()) roots_.erase(it);
}

GameObject* SceneGraph::CreateObject(std::string name, Transform* parent) {
  if (parent && parent->gameObject().destroying_) {
    // Its parent is being freed right now: a child there would be left dangling.
    Log::Error("'" + name + "' created under '" + parent->gameObject().name() + "', which is being destroyed: made a root");
    parent = nullptr;
  }
  auto* go = new GameObject(*this, std::move(name));
  Register(go);
  if (parent) {
    parent->AttachChild(&go->transform_, -1);
    go->activeInHierarchy_ = parent->gameObject().activeInHierarchy();
    // A child of an unwoken object waits as well, even when the construction scope is over, so
    // that Wake on its root handles them together, parents first.
    go->pendingWake_ = constructing() || parent->gameObject().pendingWake_;
  } else {
    AddRoot(go);
    go->activeInHierarchy_ = true;
    go->pendingWake_ = constructing();
  }
  return go;
}

void SceneGraph::DontDestroyOnLoad(GameObject* object) {
  if (!object || !object->IsAlive()) return;
  // DestroySceneObjects looks at the flag of roots only; left as a child, the object would go with
  // its root.
  if (object->transform().parent()) object->transform().SetParent(nullptr, true);
  object->survivesSceneLoad_ = true;
}

void SceneGraph::DestroySceneObjects() {
  std::vector<GameObject*> doomed;
  for (GameObject* r : roots_)
    if (!r->survivesSceneLoad_) doomed.push_back(r);
  // Hooks of one root may destroy another or change roots_, so the loop runs over Refs to a copy
  // and skips those already gone.
  std::vector<Ref<GameObject>> refs(doomed.begin(), doomed.end());
  for (auto& r : refs)
    if (r) DestroyObjectNow(*r);
}

void SceneGraph::Destroy(Object* object, float delay) {
  if (!object || !object->IsAlive()) return;
  // A negative delay counts as zero. A repeated request keeps the earlier time: at time 10, delays
  // of 5 and then 2 give 15 and then 12, and a further delay of 4 changes nothing.
  double at = clock_.time + std::max(0.0f, delay);
  for (auto& p : pendingDestroys_)
    if (p.object.Get() == object) { p.at = std::min(p.at, at); return; }
  pendingDestroys_.push_back({Ref<Object>(object), at});
}

void SceneGraph::DestroyImmediate(Object* object) {
  if (!object || !object->IsAlive()) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) DestroyObjectNow(*go);
  else if (auto* c = dynamic_cast<Component*>(object)) DestroyComponentNow(*c);
}

// Works in passes over the whole subtree: flag, disable, OnDestroy, detach, mark, free. No memory
// is released until every hook has run, so the hooks can still reach the other objects of the
// subtree.
void SceneGraph::DestroyObjectNow(GameObject& root) {
  if (root.destroying_) return;
  std::vector<GameObject*> subtree;
  ForEachInSubtree(root, [&](GameObject& go) {
    // Set on all objects before the first hook: from here CreateObject refuses them as parents,
    // SetActive ignores them and a nested destroy returns at once.
    go.destroying_ = true;
    subtree.push_back(&go);
  });
  // OnDisable for what was running, then OnDestroy for what had woken, parents first.
  for (GameObject* go : subtree)
    for (size_t i = 0; i < go->components_.size(); ++i) {
      // A hook may add components, so the size is read again each round. The reference is to the
      // component, not to the vector's element, and stays valid when the vector grows.
      Component& c = *go->components_[i];
      c.destroying_ = true;
      if (c.live_) DisableComponent(c);
    }
  for (GameObject* go : subtree)
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component& c = *go->components_[i];
      if (c.awakened_) c.OnDestroy();
      // Comes after OnDestroy, so a sequence started in that hook is stopped as well.
      coroutines_->StopAll(c);
    }
  // Detach the subtree from the hierarchy.
  if (Transform* p = root.transform_.parent()) p->DetachChild(&root.transform_);
  else RemoveRoot(&root);
  for (GameObject* go : subtree) {
    for (auto& c : go->components_) c->MarkDestroyed();
    go->MarkDestroyed();
  }
  // Free: swap-remove each from the owner list.
  for (GameObject* go : subtree) {
    size_t slot = go->worldSlot_;
    std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
    // With slots 0 to 2 and slot 0 leaving, object 2 moves to slot 0 and its worldSlot_ becomes 0.
    // If the leaving object is the last, its slot is already empty after the move and must not be
    // dereferenced.
    if (slot != objects_.size() - 1) {
      objects_[slot] = std::move(objects_.back());
      objects_[slot]->worldSlot_ = slot;
    }
    objects_.pop_back();
    // Parents are freed first, so a child's parent_ may already point to freed memory here. Both
    // links are dropped without being followed.
    owned->transform_.children_.clear();
    owned->transform_.parent_ = nullptr;
  }
}

void SceneGraph::DestroyComponentNow(Component& c) {
  if (c.destroying_) return;
  // Set first, so a hook that destroys this component again returns above, and EnableComponent
  // refuses it.
  c.destroying_ = true;
  if (c.live_) DisableComponent(c);
  if (c.awakened_) c.OnDestroy();
  coroutines_->StopAll(c);
  c.MarkDestroyed();
  auto& list = c.owner_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
  // The erase frees the component, so c must not be used afterwards. The others keep their order.
  if (it != list.end()) list.erase(it);
}

// ---------------------------------------------------------------- activation

void SceneGraph::WakeComponent(Component& c) {
  if (c.awakened_ || c.destroying_) return;
  // Set before the call, so Awake runs once even if it leads back here, for example by switching
  // its object off and on.
  c.awakened_ = true;
  c.Awake();
}

void SceneGraph::EnableComponent(Component& c) {
  if (c.live_ || c.destroying_ || !c.enabled_) return;
  // Set before OnEnable, because DisableComponent ignores a component that is not live and the
  // hook could not disable itself otherwise.
  c.live_ = true;
  c.OnEnable();
  if (!c.live_) return;  // disabled itself
  AddToUpdateLists(c);
  // Start runs once in a lifetime. The queued flag keeps a component that is switched off and on
  // before its Start from entering the queue twice.
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
  }
}

void SceneGraph::DisableComponent(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  // Leaves the lists before the hook runs: if OnDisable enables the component again, its new slots
  // are kept.
  RemoveFromUpdateLists(c);
  c.OnDisable();
}

void SceneGraph::AddToUpdateLists(Component& c) {
  // A slot of -1 means not listed. The test matters when OnEnable disables and re-enables its
  // component: the inner call has listed it by the time the outer one arrives here.
  if (!c.noUpdate_ && c.updateSlot_ < 0) {
    c.updateSlot_ = static_cast<int>(updates_.items.size());
    updates_.items.push_back(&c);
  }
  if (!c.noLateUpdate_ && c.lateUpdateSlot_ < 0) {
    c.lateUpdateSlot_ = static_cast<int>(lateUpdates_.items.size());
    lateUpdates_.items.push_back(&c);
  }
}

void SceneGraph::RemoveFrom(UpdateList& list, int& slot) {
  if (slot < 0) return;
  // Erasing would shift later items under a running RunUpdates loop and invalidate their stored
  // slots.
  list.items[slot] = nullptr;  // compacted after the update loop
  slot = -1;
  ++list.holes;
}

void SceneGraph::RemoveFromUpdateLists(Component& c) {
  RemoveFrom(updates_, c.updateSlot_);
  RemoveFrom(lateUpdates_, c.lateUpdateSlot_);
}

void SceneGraph::Compact(UpdateList& list, bool late) {
  // Compacts only with more than 32 holes that make up over a quarter of the list: 40 holes among
  // 200 items stay, 40 among 100 are closed.
  if (list.holes <= 32 || list.holes * 4 <= list.items.size()) return;
  size_t w = 0;
  for (Component* c : list.items) {
    if (!c) continue;
    (late ? c->lateUpdateSlot_ : c->updateSlot_) = static_cast<int>(w);
    // w never passes the read position, so packing in place loses nothing, and the update order is
    // kept.
    list.items[w++] = c;
  }
  list.items.resize(w);
  list.holes = 0;
}

void SceneGraph::RefreshActive(GameObject& go, bool parentActive) {
  bool now = go.activeSelf_ && parentActive;
  // Descendants depend on this object only through its effective state, so the walk can end here.
  // A child switched off by its own flag stays off when its parent comes on, and its subtree is
  // left alone.
  if (now == go.activeInHierarchy_) return;
  go.activeInHierarchy_ = now;
  if (now) NoteFindable();
  // An object not yet woken only records its state; Wake runs the hooks later according to it.
  if (!go.pendingWake_ && !go.destroying_) {
    // Index loops: a hook may add components to this object.
    for (size_t i = 0; i < go.components_.size() && go.activeInHierarchy_ == now; ++i) {
      Component& c = *go.components_[i];
      if (now) {
        WakeComponent(c);
        // Awake may have deactivated the object, in which case nothing more is enabled.
        if (go.activeInHierarchy_) EnableComponent(c);
      } else {
        DisableComponent(c);
        coroutines_->StopAll(c);  // sequences stop with their object
      }
    }
  }
  if (go.activeInHierarchy_ != now) return;  // a hook flipped it again and handled the subtree
  // A copy of the children, as hooks may re-parent; a small family's copy stays on the
  // stack, so switching an effect or a bullet on and off allocates nothing.
  const std::vector<Transform*>& family = go.transform_.children_;
  constexpr size_t kOnStack = 16;
  Transform* onStack[kOnStack];
  std::vector<Transform*> onHeap;
  std::span<Transform*> children;
  if (family.size() <= kOnStack) {
    std::copy(family.begin(), family.end(), onStack);
    children = std::span<Transform*>(onStack, family.size());
  } else {
    onHeap = family;
    children = onHeap;
  }
  for (Transform* child : children)
    if (child->parent_ == &go.transform_) RefreshActive(child->gameObject(), now);
}

void SceneGraph::Wake(GameObject* root) {
  if (!root || !root->IsAlive()) return;
  std::vector<Ref<GameObject>> subtree;
  ForEachInSubtree(*root, [&](GameObject& go) {
    // Cleared in the whole subtree before any hook runs, so components that hooks add to these
    // objects wake at once.
    go.pendingWake_ = false;
    subtree.emplace_back(&go);
  });
  for (auto& ref : subtree) {
    GameObject* go = ref.Get();
    // Inactive objects are passed over; their components get Awake when RefreshActive first turns
    // the object on.
    if (!go || !go->activeInHierarchy_) continue;
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component& c = *go->components_[i];
      WakeComponent(c);
      if (go->activeInHierarchy_) EnableComponent(c);
    }
  }
}

// ---------------------------------------------------------------- lookups

GameObject* SceneGraph::Find(std::string_view nameOrPath) const {
  size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    // "HUD/Panel/Title" looks for active roots named "HUD" and asks each one's transform for
    // "Panel/Title". Roots may share a name, so a miss under one moves on to the next.
    std::string_view first = nameOrPath.substr(0, slash);
    for (GameObject* r : roots_) {
      if (r->name() != first || !r->activeInHierarchy()) continue;
      Transform* t = r->transform().Find(nameOrPath.substr(slash + 1));
      if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    return nullptr;
  }
  // The walk stops at the first match.
  for (GameObject* r : roots_) {
    // Nothing below an inactive root can be active in the hierarchy, so its subtree is not walked.
    if (!r->activeInHierarchy()) continue;
    if (GameObject* found = FirstInSubtree(*r, [&](const GameObject& go) {
          return go.activeInHierarchy() && go.name() == nameOrPath;
        }))
      return found;
  }
  return nullptr;
}

GameObject* SceneGraph::FindWithTag(std::string_view tag) const {
  for (GameObject* r : roots_)
    if (GameObject* found = FirstInSubtree(*r, [&](const GameObject& go) {
          return go.activeInHierarchy() && go.tag() == tag;
        }))
      return found;
  return nullptr;
}

std::vector<GameObject*> SceneGraph::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (GameObject* r : roots_)
    ForEachInSubtree(*r, [&](GameObject& go) {
      if (go.activeInHierarchy() && go.tag() == tag) out.push_back(&go);
    });
  return out;
}

// ---------------------------------------------------------------- frame loop

int SceneGraph::AddFrameBeginHook(std::function<void()> fn) {
  int token = nextHookToken_++;
  // Held by shared_ptr so that RunFrameBeginHooks can keep a hook alive while it executes.
  frameBeginHooks_.emplace_back(token, std::make_shared<std::function<void()>>(std::move(fn)));
  return token;
}

void SceneGraph::RemoveFrameBeginHook(int token) {
  for (auto& h : frameBeginHooks_)
    if (h.first == token) h.second = nullptr;  // dropped after the hooks ran
}

void SceneGraph::RunAtEndOfFrame(std::function<void()> fn) { endOfFrame_.push_back(std::move(fn)); }

void SceneGraph::RunStarts() {
  // Starts may enable more components; they start in this same step.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i].Get();
    if (!c) continue;
    // Cleared even if Start is not run now, or a component disabled while waiting could never be
    // queued again.
    c->startQueued_ = false;
    if (c->started_ || !c->live_) continue;  // a disabled one is queued again when enabled
    c->started_ = true;
    c->Start();
  }
  startQueue_.clear();
}

void SceneGraph::RunUpdates(bool late) {
  UpdateList& list = late ? lateUpdates_ : updates_;
  const size_t n = list.items.size();  // enabled during this loop: first update next frame
  for (size_t i = 0; i < n; ++i) {
    // Slots emptied by components disabled earlier in this loop read as null.
    Component* c = list.items[i];
    if (!c || !c->started_) continue;
    if (late) {
      c->LateUpdate();
      if (c->noLateUpdate_) RemoveFrom(list, c->lateUpdateSlot_);
    } else {
      c->Update();
      // Read after the call; once the flag is set the component leaves the list, and
      // AddToUpdateLists does not put it back.
      if (c->noUpdate_) RemoveFrom(list, c->updateSlot_);
    }
  }
  Compact(list, late);
}

void SceneGraph::RunDeferredDestroys() {
  if (pendingDestroys_.empty()) return;
  // A request with zero delay made by a hook in this loop has a time equal to clock_.time, so it
  // is due in the same pass.
  const double now = clock_.time + 1e-9;
  // Index loop: OnDestroy may ask for more destroys, which run in this step when due.
  for (size_t i = 0; i < pendingDestroys_.size(); ++i) {
    if (pendingDestroys_[i].at > now) continue;
    Object* o = pendingDestroys_[i].object.Get();
    // Emptied before the destroy, which may grow the vector and move its entries. The empty Ref
    // also marks the entry for removal below.
    pendingDestroys_[i].object.Reset();
    DestroyImmediate(o);
  }
  std::erase_if(pendingDestroys_, [](const PendingDestroy& p) { return !p.object; });
}

void SceneGraph::RunFrameBeginHooks() {
  // The size is read again each round, so a hook added by another hook already runs in this pass.
  for (size_t i = 0; i < frameBeginHooks_.size(); ++i)
    if (frameBeginHooks_[i].second) {
      auto hook = frameBeginHooks_[i].second;  // stays alive if the hook removes itself
      (*hook)();
    }
  std::erase_if(frameBeginHooks_, [](auto& h) { return !h.second; });
}

void SceneGraph::RunEndOfFrameWork() {
  if (endOfFrame_.empty()) return;
  // Moved out first: work queued by one of these functions lands in the emptied list and waits for
  // the next call.
  auto work = std::move(endOfFrame_);
  endOfFrame_.clear();
  for (auto& fn : work) fn();
}

void SceneGraph::CallApplicationQuit() {
  // Collected before the first call, since a quit hook may destroy objects or change the hierarchy
  // during the walk. Disabled components are included if they have woken and their object is
  // active.
  std::vector<Ref<Component>> all;
  for (GameObject* r : roots_)
    ForEachInSubtree(*r, [&](GameObject& go) {
      if (!go.activeInHierarchy()) return;
      for (auto& comp : go.components_)
        if (comp->awakened_) all.emplace_back(comp.get());
    });
  for (auto& ref : all)
    if (Component* comp = ref.Get()) comp->OnApplicationQuit();
}

}  // namespace rs
