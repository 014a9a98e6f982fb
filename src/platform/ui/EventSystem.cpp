#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/input/PointerEvents.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"

namespace rs {

namespace {

// What the event system keeps for one world.
struct WorldState {
  SceneGraph* world = nullptr;
  int canvases = 0;
  int hook = 0;
  bool pressActive = false;
  bool touchOnWidget = false;  // touch 0 began over a widget that takes input
  Ref<GameObject> pressed;
  Ref<GameObject> dragTarget;
  Vector2 pressPosition;
  Vector2 lastPosition;
  Ref<InputField> focus;
  // Layout: the widgets told of a change since the last pass.
  bool layoutAll = true;                 // the next pass walks every tree
  std::vector<Canvas*> layoutCanvases;   // the root canvases the last pass saw
  std::vector<Ref<RectTransform>> dirty;
  // Told of a change while under no canvas the pass lays out; looked at again when
  // some object gets a new parent or the canvases change.
  std::vector<Ref<RectTransform>> parked;
  uint64_t parkedParentChanges = 0;
};

uint64_t layoutVisitCount = 0;

// Shared, so that routing keeps its state even when a handler removes the last canvas.
std::vector<std::shared_ptr<WorldState>>& States() {
  static std::vector<std::shared_ptr<WorldState>> states;
  return states;
}

std::shared_ptr<WorldState> FindShared(const SceneGraph& w) {
  for (auto& s : States())
    if (s->world == &w) return s;
  return nullptr;
}

WorldState* Find(const SceneGraph& w) { return FindShared(w).get(); }

WorldState& Get(SceneGraph& w) {
  if (WorldState* s = Find(w)) return *s;
  States().push_back(std::make_shared<WorldState>());
  States().back()->world = &w;
  return *States().back();
}

// The nearest object from `from` upwards with an enabled handler of type H.
template <class H>
GameObject* FindHandler(GameObject* from) {
  for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
    for (const auto& c : t->gameObject().components())
      if (dynamic_cast<H*>(c.get()) && c->IsAlive() && c->isActiveAndEnabled()) return &t->gameObject();
  }
  return nullptr;
}

// What a press on `hit` presses: the nearest pointer-down handler (also put in
// `down`), else the nearest click handler.
GameObject* PressedBy(GameObject* hit, GameObject*& down) {
  down = FindHandler<IPointerDownHandler>(hit);
  return down ? down : FindHandler<IPointerClickHandler>(hit);
}

// Calls every enabled handler of type H on `go`; handlers may change the scene.
template <class H>
void Send(GameObject* go, const PointerEventData& e, void (H::*fn)(const PointerEventData&)) {
  if (!go) return;
  std::vector<Ref<Component>> targets;
  for (const auto& c : go->components())
    if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
  for (auto& ref : targets) {
    Component* c = ref.Get();
    if (!c || !c->isActiveAndEnabled()) continue;
    (dynamic_cast<H*>(c)->*fn)(e);
  }
}

Graphic* RaycastNode(GameObject& go, Vector2 p, CanvasGroup::State state) {
  if (!go.activeInHierarchy()) return nullptr;
  for (const auto& c : go.components())
    if (auto* g = GameObject::As<CanvasGroup>(c.get()); g && g->IsAlive() && g->enabled()) state = g->Apply(state);
  // Children draw over their parent, later siblings over earlier ones.
  const auto& children = go.transform().children();
  for (size_t i = children.size(); i-- > 0;)
    if (Graphic* hit = RaycastNode(children[i]->gameObject(), p, state)) return hit;
  if (!state.blocksRaycasts) return nullptr;
  const auto& comps = go.components();
  for (size_t i = comps.size(); i-- > 0;) {
    auto* g = dynamic_cast<Graphic*>(comps[i].get());
    if (g && g->IsAlive() && g->enabled() && g->raycastTarget && g->HitTest(p)) return g;
  }
  return nullptr;
}

// Top down: each widget's parent is laid out before it, so none walks up again.
void SyncNode(GameObject& go, RectTransform* parent) {
  if (!go.activeInHierarchy()) return;
  RectTransform* rt = go.GetComponent<RectTransform>();
  if (rt) {
    ++layoutVisitCount;
    rt->SyncBelow(parent);
  }
  for (Transform* child : go.transform().children()) SyncNode(child->gameObject(), rt);
}

// True when `go` lies in the tree of one of `canvases` (or holds one).
bool UnderCanvas(const GameObject& go, const std::vector<Canvas*>& canvases) {
  for (const Transform* t = &go.transform(); t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      for (const Canvas* canvas : canvases)
        if (c.get() == canvas) return true;
  return false;
}

// The root canvases of a world, bottom first, in a list kept between frames (so
// that the per-frame passes allocate nothing); a nested use gets its own list.
class CanvasList {
 public:
  explicit CanvasList(const SceneGraph& w) {
    static std::vector<Canvas*> shared;
    static bool busy = false;
    if (!busy) {
      list_ = &shared;
      busy_ = &busy;
      busy = true;
    } else {
      list_ = &own_;
    }
    Canvas::RootCanvases(w, *list_);
  }
  ~CanvasList() {
    if (busy_) *busy_ = false;
  }
  CanvasList(const CanvasList&) = delete;
  CanvasList& operator=(const CanvasList&) = delete;
  const std::vector<Canvas*>& items() const { return *list_; }

 private:
  std::vector<Canvas*> own_;
  std::vector<Canvas*>* list_ = nullptr;
  bool* busy_ = nullptr;
};

const Touch* PrimaryTouch(const SceneGraph& w) {
  for (const Touch& t : InputState::Of(w).touches())
    if (t.fingerId == 0) return &t;
  return nullptr;
}

}  // namespace

Graphic* EventSystem::Raycast(const SceneGraph& world, Vector2 p) {
  CanvasList list(world);
  const auto& canvases = list.items();
  for (size_t i = canvases.size(); i-- > 0;) {
    canvases[i]->Refresh();
    if (Graphic* hit = RaycastNode(canvases[i]->gameObject(), p, CanvasGroup::State{})) return hit;
  }
  return nullptr;
}

GameObject* EventSystem::PressTarget(const SceneGraph& world, Vector2 p) {
  Graphic* g = Raycast(world, p);
  GameObject* down = nullptr;
  return PressedBy(g ? &g->gameObject() : nullptr, down);
}

Graphic* EventSystem::Raycast(Vector2 p) {
  return SceneGraph::HasCurrent() ? Raycast(SceneGraph::Current(), p) : nullptr;
}

bool EventSystem::IsPointerOverWidget(Vector2 p) { return Raycast(p) != nullptr; }

bool EventSystem::IsPointerOverWidget() {
  if (!SceneGraph::HasCurrent()) return false;
  const SceneGraph& w = SceneGraph::Current();
  const Touch* t = PrimaryTouch(w);
  return t && Raycast(w, t->position) != nullptr;
}

GameObject* EventSystem::pressedObject() {
  if (!SceneGraph::HasCurrent()) return nullptr;
  WorldState* s = Find(SceneGraph::Current());
  return s && s->pressActive ? s->pressed.Get() : nullptr;
}

bool EventSystem::TouchBeganOnWidget() {
  if (!SceneGraph::HasCurrent()) return false;
  const SceneGraph& w = SceneGraph::Current();
  const WorldState* s = Find(w);
  return s && s->touchOnWidget && PrimaryTouch(w);
}

void EventSystem::SyncLayout(SceneGraph& world) {
  CanvasList list(world);
  const std::vector<Canvas*>& canvases = list.items();
  WorldState* s = Find(world);
  const bool all = !s || s->layoutAll || s->layoutCanvases != canvases;
  if (all) {
    for (Canvas* c : canvases) {
      c->Refresh();
      SyncNode(c->gameObject(), nullptr);
    }
    if (!s) return;
    s->layoutAll = false;
    s->layoutCanvases = canvases;
  } else {
    // A new screen size reaches the widgets below through the canvases' rectangles.
    for (Canvas* c : canvases) c->Refresh();
  }
  if (all || s->parkedParentChanges != Transform::parentChangeCount()) {
    s->parkedParentChanges = Transform::parentChangeCount();
    for (Ref<RectTransform>& ref : s->parked) {
      if (RectTransform* rt = ref.Get()) {
        rt->mark_ = RectTransform::Mark::Queued;
        s->dirty.push_back(std::move(ref));
      }
    }
    s->parked.clear();
  }
  // Laying a widget out may queue its children: the list grows while it is read.
  for (size_t i = 0; i < s->dirty.size(); ++i) {
    RectTransform* rt = s->dirty[i].Get();
    if (!rt) continue;
    rt->mark_ = RectTransform::Mark::None;
    // An inactive widget is queued again when it is activated.
    if (!rt->gameObject().activeInHierarchy()) continue;
    if (!UnderCanvas(rt->gameObject(), canvases)) {
      rt->mark_ = RectTransform::Mark::Parked;
      s->parked.emplace_back(rt);
      continue;
    }
    ++layoutVisitCount;
    rt->Sync();
  }
  s->dirty.clear();
}

void EventSystem::LayoutChanged(RectTransform& widget) {
  if (widget.mark_ != RectTransform::Mark::None) return;
  WorldState* s = Find(widget.gameObject().world());
  if (!s) return;  // no canvas: the first pass, once there is one, lays out everything
  widget.mark_ = RectTransform::Mark::Queued;
  s->dirty.emplace_back(&widget);
}

uint64_t EventSystem::layoutVisits() { return layoutVisitCount; }

void EventSystem::Process(SceneGraph& world) {
  const std::shared_ptr<WorldState> state = FindShared(world);
  if (!state) return;  // no canvas: nothing to route to
  WorldState& s = *state;
  SyncLayout(world);
  const Touch* touch = PrimaryTouch(world);
  if (!touch) {
    s.pressActive = false;
    s.touchOnWidget = false;
    s.pressed = nullptr;
    s.dragTarget = nullptr;
    return;
  }
  const Touch t = *touch;  // handlers may change the input state's list
  PointerEventData e;
  e.position = t.position;
  e.delta = t.deltaPosition;
  switch (t.phase) {
    case TouchPhase::Began: {
      Graphic* g = Raycast(world, t.position);
      GameObject* hit = g ? &g->gameObject() : nullptr;
      s.touchOnWidget = hit != nullptr;
      // Typing ends when the pointer goes down anywhere but on the field being edited.
      if (InputField* f = s.focus.Get(); f && (!hit || !hit->transform().IsChildOf(f->transform()))) {
        s.focus = nullptr;
        f->OnFocusLost();
      }
      e.hit = hit;
      e.pressPosition = t.position;
      GameObject* down = nullptr;
      s.pressActive = true;
      s.pressed = PressedBy(hit, down);
      s.dragTarget = FindHandler<IDragHandler>(hit);
      s.pressPosition = t.position;
      s.lastPosition = t.position;
      e.pressed = s.pressed.Get();
      if (down) Send<IPointerDownHandler>(down, e, &IPointerDownHandler::OnPointerDown);
      break;
    }
    case TouchPhase::Moved:
    case TouchPhase::Stationary: {
      if (!s.pressActive) break;
      s.lastPosition = t.position;
      GameObject* drag = s.dragTarget.Get();
      if (t.phase != TouchPhase::Moved || !drag) break;
      e.pressPosition = s.pressPosition;
      e.pressed = s.pressed.Get();
      Graphic* g = Raycast(world, t.position);
      e.hit = g ? &g->gameObject() : nullptr;
      Send<IDragHandler>(drag, e, &IDragHandler::OnDrag);
      break;
    }
    case TouchPhase::Ended:
    case TouchPhase::Canceled: {
      if (!s.pressActive) break;
      s.pressActive = false;
      Graphic* g = Raycast(world, t.position);
      GameObject* hit = g ? &g->gameObject() : nullptr;
      e.hit = hit;
      e.pressPosition = s.pressPosition;
      Ref<GameObject> pressed = s.pressed;
      s.pressed = nullptr;
      s.dragTarget = nullptr;
      e.pressed = pressed.Get();
      if (!pressed) break;
      Send<IPointerUpHandler>(pressed.Get(), e, &IPointerUpHandler::OnPointerUp);
      if (t.phase == TouchPhase::Ended && pressed && FindHandler<IPointerClickHandler>(hit) == pressed.Get())
        Send<IPointerClickHandler>(pressed.Get(), e, &IPointerClickHandler::OnPointerClick);
      break;
    }
  }
}

InputField* EventSystem::focusedInputField() {
  if (!SceneGraph::HasCurrent()) return nullptr;
  WorldState* s = Find(SceneGraph::Current());
  return s ? s->focus.Get() : nullptr;
}

void EventSystem::SetFocus(InputField* field) {
  if (!field && !SceneGraph::HasCurrent()) return;
  WorldState* state = Find(field ? field->gameObject().world() : SceneGraph::Current());
  if (!state) return;
  WorldState& s = *state;
  InputField* old = s.focus.Get();
  if (old == field) return;
  s.focus = field;
  if (old) old->OnFocusLost();
}

void EventSystem::CanvasEnabled(SceneGraph& world) {
  WorldState& s = Get(world);
  if (s.canvases++ == 0) {
    SceneGraph* w = &world;
    s.hook = world.AddFrameBeginHook([w] { EventSystem::Process(*w); });
  }
}

void EventSystem::CanvasDisabled(SceneGraph& world) {
  WorldState* s = Find(world);
  if (!s || s->canvases == 0) return;
  if (--s->canvases == 0) {
    world.RemoveFrameBeginHook(s->hook);
    for (auto* list : {&s->dirty, &s->parked})
      for (const Ref<RectTransform>& ref : *list)
        if (RectTransform* rt = ref.Get()) rt->mark_ = RectTransform::Mark::None;
    // Nothing of this world may be kept once its last canvas has gone.
    std::erase_if(States(), [&](const std::shared_ptr<WorldState>& p) { return p.get() == s; });
  }
}

}  // namespace rs
