#include "platform/world/World.h"

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/scene/CoroutineScheduler.h"
#include "platform/core/Log.h"
#include "platform/physics/Physics.h"
#include "platform/store/Prefs.h"
#include "platform/render/Render.h"
#include "platform/services/Services.h"
#include "platform/tween/Tween.h"

namespace rs {
namespace {
// Worlds alive, oldest first; the newest is current unless another was made current.
std::vector<World*>& LiveWorlds() {
  static std::vector<World*> worlds;
  return worlds;
}

template <class Fn>
void ForEachInSubtree(GameObject& root, Fn&& fn) {
  fn(root);
  for (Transform* child : root.transform().children()) ForEachInSubtree(child->gameObject(), fn);
}
}  // namespace

World::World()
    : coroutines_(std::make_unique<CoroutineScheduler>(*this)), tweens_(std::make_unique<TweenManager>()) {
  LiveWorlds().push_back(this);
  defaultPhysics_ = PhysicsSystem::CreateDefault(*this);
  physics_ = defaultPhysics_.get();
}

World::~World() {
  // Everything goes, survivors included; hooks still see this world as current.
  MakeCurrent();
  while (!roots_.empty()) DestroyObjectNow(*roots_.back());
  tweens_->KillAll();
  coroutines_->Clear();
  auto& live = LiveWorlds();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

World& World::Current() { return *LiveWorlds().back(); }
bool World::HasCurrent() { return !LiveWorlds().empty(); }

void World::MakeCurrent() {
  auto& live = LiveWorlds();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  live.push_back(this);
}

// ---------------------------------------------------------------- objects

void World::Register(GameObject* go) {
  go->worldSlot_ = objects_.size();
  objects_.emplace_back(go);
}

void World::AddRoot(GameObject* go, int index) {
  if (index < 0 || index >= static_cast<int>(roots_.size())) roots_.push_back(go);
  else roots_.insert(roots_.begin() + index, go);
}

void World::RemoveRoot(GameObject* go) {
  auto it = std::find(roots_.begin(), roots_.end(), go);
  if (it != roots_.end()) roots_.erase(it);
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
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
    go->pendingWake_ = constructing() || parent->gameObject().pendingWake_;
  } else {
    AddRoot(go);
    go->activeInHierarchy_ = true;
    go->pendingWake_ = constructing();
  }
  return go;
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object || !object->IsAlive()) return;
  if (object->transform().parent()) object->transform().SetParent(nullptr, true);
  object->survivesSceneLoad_ = true;
}

void World::DestroySceneObjects() {
  std::vector<GameObject*> doomed;
  for (GameObject* r : roots_)
    if (!r->survivesSceneLoad_) doomed.push_back(r);
  std::vector<Ref<GameObject>> refs(doomed.begin(), doomed.end());
  for (auto& r : refs)
    if (r) DestroyObjectNow(*r);
}

void World::Destroy(Object* object, float delay) {
  if (!object || !object->IsAlive()) return;
  double at = clock_.time + std::max(0.0f, delay);
  for (auto& p : pendingDestroys_)
    if (p.object.Get() == object) { p.at = std::min(p.at, at); return; }
  pendingDestroys_.push_back({Ref<Object>(object), at});
}

void World::DestroyImmediate(Object* object) {
  if (!object || !object->IsAlive()) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) DestroyObjectNow(*go);
  else if (auto* c = dynamic_cast<Component*>(object)) DestroyComponentNow(*c);
}

void World::DestroyObjectNow(GameObject& root) {
  if (root.destroying_) return;
  std::vector<GameObject*> subtree;
  ForEachInSubtree(root, [&](GameObject& go) {
    go.destroying_ = true;
    subtree.push_back(&go);
  });
  // OnDisable for what was running, then OnDestroy for what had woken, parents first.
  for (GameObject* go : subtree)
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component& c = *go->components_[i];
      c.destroying_ = true;
      if (c.live_) DisableComponent(c);
    }
  for (GameObject* go : subtree)
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component& c = *go->components_[i];
      if (c.awakened_) c.OnDestroy();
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
    if (slot != objects_.size() - 1) {
      objects_[slot] = std::move(objects_.back());
      objects_[slot]->worldSlot_ = slot;
    }
    objects_.pop_back();
    owned->transform_.children_.clear();
    owned->transform_.parent_ = nullptr;
  }
}

void World::DestroyComponentNow(Component& c) {
  if (c.destroying_) return;
  c.destroying_ = true;
  if (c.live_) DisableComponent(c);
  if (c.awakened_) c.OnDestroy();
  coroutines_->StopAll(c);
  c.MarkDestroyed();
  auto& list = c.owner_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);
}

// ---------------------------------------------------------------- activation

void World::WakeComponent(Component& c) {
  if (c.awakened_ || c.destroying_) return;
  c.awakened_ = true;
  c.Awake();
}

void World::EnableComponent(Component& c) {
  if (c.live_ || c.destroying_ || !c.enabled_) return;
  c.live_ = true;
  c.OnEnable();
  if (!c.live_) return;  // disabled itself
  AddToUpdateLists(c);
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.emplace_back(&c);
  }
}

void World::DisableComponent(Component& c) {
  if (!c.live_) return;
  c.live_ = false;
  RemoveFromUpdateLists(c);
  c.OnDisable();
}

void World::AddToUpdateLists(Component& c) {
  if (!c.noUpdate_ && c.updateSlot_ < 0) {
    c.updateSlot_ = static_cast<int>(updates_.items.size());
    updates_.items.push_back(&c);
  }
  if (!c.noLateUpdate_ && c.lateUpdateSlot_ < 0) {
    c.lateUpdateSlot_ = static_cast<int>(lateUpdates_.items.size());
    lateUpdates_.items.push_back(&c);
  }
}

void World::RemoveFrom(UpdateList& list, int& slot) {
  if (slot < 0) return;
  list.items[slot] = nullptr;  // compacted after the update loop
  slot = -1;
  ++list.holes;
}

void World::RemoveFromUpdateLists(Component& c) {
  RemoveFrom(updates_, c.updateSlot_);
  RemoveFrom(lateUpdates_, c.lateUpdateSlot_);
}

void World::Compact(UpdateList& list, bool late) {
  if (list.holes <= 32 || list.holes * 4 <= list.items.size()) return;
  size_t w = 0;
  for (Component* c : list.items) {
    if (!c) continue;
    (late ? c->lateUpdateSlot_ : c->updateSlot_) = static_cast<int>(w);
    list.items[w++] = c;
  }
  list.items.resize(w);
  list.holes = 0;
}

void World::RefreshActive(GameObject& go, bool parentActive) {
  bool now = go.activeSelf_ && parentActive;
  if (now == go.activeInHierarchy_) return;
  go.activeInHierarchy_ = now;
  if (!go.pendingWake_ && !go.destroying_) {
    // Index loops: a hook may add components to this object.
    for (size_t i = 0; i < go.components_.size() && go.activeInHierarchy_ == now; ++i) {
      Component& c = *go.components_[i];
      if (now) {
        WakeComponent(c);
        if (go.activeInHierarchy_) EnableComponent(c);
      } else {
        DisableComponent(c);
        coroutines_->StopAll(c);  // sequences stop with their object
      }
    }
  }
  if (go.activeInHierarchy_ != now) return;  // a hook flipped it again and handled the subtree
  std::vector<Transform*> children = go.transform_.children_;  // hooks may re-parent
  for (Transform* child : children)
    if (child->parent_ == &go.transform_) RefreshActive(child->gameObject(), now);
}

void World::Wake(GameObject* root) {
  if (!root || !root->IsAlive()) return;
  std::vector<Ref<GameObject>> subtree;
  ForEachInSubtree(*root, [&](GameObject& go) {
    go.pendingWake_ = false;
    subtree.emplace_back(&go);
  });
  for (auto& ref : subtree) {
    GameObject* go = ref.Get();
    if (!go || !go->activeInHierarchy_) continue;
    for (size_t i = 0; i < go->components_.size(); ++i) {
      Component& c = *go->components_[i];
      WakeComponent(c);
      if (go->activeInHierarchy_) EnableComponent(c);
    }
  }
}

// ---------------------------------------------------------------- lookups

GameObject* World::Find(std::string_view nameOrPath) const {
  size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    std::string_view first = nameOrPath.substr(0, slash);
    for (GameObject* r : roots_) {
      if (r->name() != first || !r->activeInHierarchy()) continue;
      Transform* t = r->transform().Find(nameOrPath.substr(slash + 1));
      if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    return nullptr;
  }
  GameObject* found = nullptr;
  for (GameObject* r : roots_) {
    if (found) break;
    if (!r->activeInHierarchy()) continue;
    ForEachInSubtree(*r, [&](GameObject& go) {
      if (!found && go.activeInHierarchy() && go.name() == nameOrPath) found = &go;
    });
  }
  return found;
}

GameObject* World::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  for (GameObject* r : roots_)
    ForEachInSubtree(*r, [&](GameObject& go) {
      if (!found && go.activeInHierarchy() && go.tag() == tag) found = &go;
    });
  return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (GameObject* r : roots_)
    ForEachInSubtree(*r, [&](GameObject& go) {
      if (go.activeInHierarchy() && go.tag() == tag) out.push_back(&go);
    });
  return out;
}

// ---------------------------------------------------------------- frame loop

int World::AddFrameBeginHook(std::function<void()> fn) {
  int token = nextHookToken_++;
  frameBeginHooks_.emplace_back(token, std::make_shared<std::function<void()>>(std::move(fn)));
  return token;
}

void World::RemoveFrameBeginHook(int token) {
  for (auto& h : frameBeginHooks_)
    if (h.first == token) h.second = nullptr;  // dropped after the hooks ran
}

void World::RunAtEndOfFrame(std::function<void()> fn) { endOfFrame_.push_back(std::move(fn)); }

void World::RunStarts() {
  // Starts may enable more components; they start in this same step.
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i].Get();
    if (!c) continue;
    c->startQueued_ = false;
    if (c->started_ || !c->live_) continue;  // a disabled one is queued again when enabled
    c->started_ = true;
    c->Start();
  }
  startQueue_.clear();
}

void World::RunUpdates(bool late) {
  UpdateList& list = late ? lateUpdates_ : updates_;
  const size_t n = list.items.size();  // enabled during this loop: first update next frame
  for (size_t i = 0; i < n; ++i) {
    Component* c = list.items[i];
    if (!c || !c->started_) continue;
    if (late) {
      c->LateUpdate();
      if (c->noLateUpdate_) RemoveFrom(list, c->lateUpdateSlot_);
    } else {
      c->Update();
      if (c->noUpdate_) RemoveFrom(list, c->updateSlot_);
    }
  }
  Compact(list, late);
}

void World::RunDeferredDestroys() {
  if (pendingDestroys_.empty()) return;
  const double now = clock_.time + 1e-9;
  // Index loop: OnDestroy may ask for more destroys, which run in this step when due.
  for (size_t i = 0; i < pendingDestroys_.size(); ++i) {
    if (pendingDestroys_[i].at > now) continue;
    Object* o = pendingDestroys_[i].object.Get();
    pendingDestroys_[i].object.Reset();
    DestroyImmediate(o);
  }
  std::erase_if(pendingDestroys_, [](const PendingDestroy& p) { return !p.object; });
}

void World::Frame(float realSeconds) {
  MakeCurrent();
  if (realSeconds < 0) realSeconds = 0;
  GameClock& c = clock_;
  c.unscaledDeltaTime = realSeconds;
  c.deltaTime = std::min(realSeconds, c.maximumDeltaTime) * c.timeScale;
  c.time += c.deltaTime;
  c.unscaledTime += realSeconds;
  ++c.frameCount;

  eventScratch_.clear();
  if (inputSource_) inputSource_->Poll(eventScratch_);
  input_.BeginFrame(eventScratch_);
  input_.BeginTextFrame(inputSource_);

  Services::Tick(realSeconds);
  Audio::Tick();  // delayed voices that are due start now
  for (size_t i = 0; i < frameBeginHooks_.size(); ++i)
    if (frameBeginHooks_[i].second) {
      auto hook = frameBeginHooks_[i].second;  // stays alive if the hook removes itself
      (*hook)();
    }
  std::erase_if(frameBeginHooks_, [](auto& h) { return !h.second; });

  RunStarts();
  RunUpdates(false);

  if (physics_) {
    const double step = std::max(1e-4f, c.fixedDeltaTime);
    physicsAccumulator_ += c.deltaTime;
    int steps = 0;
    // Frames of exactly one step must not slip because of rounding.
    while (physicsAccumulator_ + 1e-7 >= step && steps < 8) {
      physics_->Step(*this, static_cast<float>(step));
      physicsAccumulator_ -= step;
      ++steps;
    }
    if (steps == 8) physicsAccumulator_ = 0;  // far behind: drop the debt rather than spiral
    if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;
  }

  tweens_->Update(c.deltaTime, realSeconds);
  coroutines_->Tick();
  RunUpdates(true);
  RunDeferredDestroys();

  if (!endOfFrame_.empty()) {
    auto work = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& fn : work) fn();
  }
  if (Prefs::HasPendingWrites()) Prefs::Commit();
  if (renderer_) renderer_->Render(*this);
}

void World::Quit() {
  MakeCurrent();
  std::vector<Ref<Component>> all;
  for (GameObject* r : roots_)
    ForEachInSubtree(*r, [&](GameObject& go) {
      if (!go.activeInHierarchy()) return;
      for (auto& comp : go.components_)
        if (comp->awakened_) all.emplace_back(comp.get());
    });
  for (auto& ref : all)
    if (Component* comp = ref.Get()) comp->OnApplicationQuit();
  Prefs::Commit();
}

}  // namespace rs
