/*
 * Sizes and places root canvases so that their widgets' world coordinates are screen pixels.
 * Refresh does the work: it derives the scale from the screen, poses the Transform and writes the
 * RectTransform, telling the children only when the rectangle changed. The size, scale and
 * conversion methods call it first, so they don't depend on an earlier layout pass. Enabling and
 * disabling keep a list shared by all worlds, from which RootCanvases picks and sorts one world's
 * roots.
 */
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace rs {

void Canvas::DeclareFields(FieldList<Canvas>& f) {
  f.Add("sortingOrder", &Canvas::sortingOrder)
      .Add("renderMode", &Canvas::renderMode)
      .Add("worldCamera", &Canvas::worldCamera)
      .Add("referenceResolution", &Canvas::referenceResolution)
      .Add("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

RS_REGISTER_COMPONENT(Canvas);

namespace {
// Enabled canvases of every world, in the order they were enabled.
std::vector<Canvas*>& EnabledCanvases() {
  static std::vector<Canvas*> canvases;
  return canvases;
}
}  // namespace

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float match) {
  // Guards the divisions and logarithms below, which need positive sizes.
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
  const float logW = std::log2(screen.x / reference.x);
  const float logH = std::log2(screen.y / reference.y);
  const float t = Mathf::Clamp01(match);
  // Blending logarithms gives a weighted geometric mean. A 2160 x 1920 screen against 1080 x 1920
  // has logs 1 and 0; match 0.5 gives 2^0.5, about 1.41.
  return std::exp2(logW + (logH - logW) * t);
}

void Canvas::Awake() {
  // Refresh writes the canvas rectangle into this component, so one is added if the object has
  // none.
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  // The flag keeps the canvas in the list once and pairs each CanvasEnabled with one
  // CanvasDisabled.
  if (!registered_) {
    EnabledCanvases().push_back(this);
    registered_ = true;
    EventSystem::CanvasEnabled(gameObject().world());
  }
  Refresh();
}

void Canvas::OnDisable() {
  if (registered_) {
    std::erase(EnabledCanvases(), this);
    registered_ = false;
    EventSystem::CanvasDisabled(gameObject().world());
  }
  // Cleared only if it still points here, so another canvas's claim on the rectangle survives.
  if (RectTransform* rt = rect_.Get(); rt && rt->ownCanvas_ == this) rt->ownCanvas_ = nullptr;
}

void Canvas::OnDestroy() {
  if (RectTransform* rt = rect_.Get(); rt && rt->ownCanvas_ == this) rt->ownCanvas_ = nullptr;
}

RectTransform* Canvas::rectTransform() {
  if (!rect_) rect_ = GetComponent<RectTransform>();
  return rect_.Get();
}

// A disabled canvas above does not count, so disabling an outer canvas can turn an inner one into
// a root.
bool Canvas::isRootCanvas() const {
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (const Canvas* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

void Canvas::Refresh() {
  RectTransform* rt = rectTransform();
  // A nested or inactive canvas gives up the rectangle and leaves early, so scale_ and size_ keep
  // their previous values.
  if (!isRootCanvas() || !isActiveAndEnabled()) {
    if (rt && rt->ownCanvas_ == this) rt->ownCanvas_ = nullptr;
    return;
  }
  const InputState& input = InputState::Of(gameObject().world());
  const Vector2 screen{float(std::max(1, input.screenWidth())), float(std::max(1, input.screenHeight()))};
  if (!scaled_ || !(screen == scaledScreen_) || !(referenceResolution == scaledReference_) ||
      matchWidthOrHeight != scaledMatch_) {
    scale_ = ScaleFor(screen, referenceResolution, matchWidthOrHeight);
    // A 2160 x 3840 screen with the default reference gives scale 2 and a size of 1080 x 1920
    // units.
    size_ = screen / scale_;
    scaled_ = true;
    scaledScreen_ = screen;
    scaledReference_ = referenceResolution;
    scaledMatch_ = matchWidthOrHeight;
  }

  // The root sits at the screen's centre, scaled to pixels: world space is screen pixels.
  Transform& t = transform();
  const Vector3 centre{screen.x * 0.5f, screen.y * 0.5f, 0.0f};
  if (!t.parent()) {
    // Compared first so that an unchanged pose is not written again.
    if (!(t.localPosition() == centre) || !(t.localRotation() == Quaternion::identity()) ||
        !(t.localScale() == Vector3{scale_, scale_, scale_}))
      t.SetLocalPose(centre, Quaternion::identity(), {scale_, scale_, scale_});
  } else {
    const Vector3 parentScale = t.parent()->lossyScale();
    // Cancels the parent's scale: with scale_ 1.5 under a parent scaled by 2, the local scale is
    // 0.75. A zero parent scale cannot be divided by, so scale_ is used as is.
    const Vector3 wanted{parentScale.x != 0 ? scale_ / parentScale.x : scale_,
                         parentScale.y != 0 ? scale_ / parentScale.y : scale_,
                         parentScale.z != 0 ? scale_ / parentScale.z : scale_};
    // These values pass through the parent's pose and pick up rounding, so small tolerances
    // replace the exact tests used without a parent.
    if (Vector3::Distance(t.position(), centre) > 1e-3f) t.SetPosition(centre);
    if (Quaternion::Angle(t.rotation(), Quaternion::identity()) > 1e-3f) t.SetRotation(Quaternion::identity());
    if (Vector3::Distance(t.localScale(), wanted) > 1e-6f) t.SetLocalScale(wanted);
  }

  if (!rt) return;
  rt->ownCanvas_ = this;
  // Layout values set from outside on a root canvas are overwritten here at every refresh.
  rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = {0, 0};
  rt->sizeDelta = size_;
  const Rect r{-size_.x * 0.5f, -size_.y * 0.5f, size_.x, size_.y};
  // The revision rises and the children are told only for a new rectangle or one not yet synced.
  if (!(rt->rect_ == r) || !rt->synced_) {
    rt->rect_ = r;
    ++rt->revision_;
    rt->synced_ = true;
    rt->ChildrenChanged();
  }
}

float Canvas::scaleFactor() {
  Refresh();
  return scale_;
}

Vector2 Canvas::size() {
  Refresh();
  return size_;
}

Vector2 Canvas::ScreenToCanvas(Vector2 screen) {
  Refresh();
  // Relies on the pose Refresh just set: at scale 2, a point 200 pixels right of the screen's
  // centre becomes (100, 0).
  return transform().InverseTransformPoint({screen.x, screen.y, 0}).xy();
}

Vector2 Canvas::CanvasToScreen(Vector2 canvasPoint) {
  Refresh();
  return transform().TransformPoint({canvasPoint.x, canvasPoint.y, 0}).xy();
}

void Canvas::RootCanvases(const SceneGraph& world, std::vector<Canvas*>& out) {
  out.clear();
  // The list spans worlds and holds nested canvases too, hence the three tests.
  for (Canvas* c : EnabledCanvases())
    if (&c->gameObject().world() == &world && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  // Insertion sort: stable, and no buffer to allocate every frame.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j - 1]->sortingOrder > out[j]->sortingOrder; --j) std::swap(out[j - 1], out[j]);
}

}  // namespace rs
