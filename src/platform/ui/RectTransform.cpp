/*
 * Layout runs from the top down: Sync first brings the parent up to date, SyncSelf compares the
 * fields and the Transform with what the last pass recorded, and Relayout recomputes when
 * something differs. A revision number, raised when the rectangle changes, tells children that
 * their parent's box is new. Changes are also reported to the event system, which queues widgets
 * for its layout pass.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace rs {

void RectTransform::DeclareFields(FieldList<RectTransform>& f) {
  f.Add("anchorMin", &RectTransform::anchorMin)
      .Add("anchorMax", &RectTransform::anchorMax)
      .Add("pivot", &RectTransform::pivot)
      .Add("anchoredPosition", &RectTransform::anchoredPosition)
      .Add("sizeDelta", &RectTransform::sizeDelta);
}

RS_REGISTER_COMPONENT(RectTransform);

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

void RectTransform::Awake() {
  // The first layout comes from the fields, before game code moves anything.
  Sync();
  // An existing listener is left in place, and OnDestroy removes the listener only if it is this
  // widget.
  if (!transform().placementListener()) transform().SetPlacementListener(this);
  ChildrenChanged();  // widgets below now lay out in this rectangle
}

void RectTransform::OnEnable() { EventSystem::LayoutChanged(*this); }

void RectTransform::OnDestroy() {
  if (transform().placementListener() == this) transform().SetPlacementListener(nullptr);
  ChildrenChanged();
}

void RectTransform::OnPlacementChanged() {
  // placing_ is set while Relayout moves the Transform itself; without this test the layout's own
  // move would report a new change.
  if (!placing_) EventSystem::LayoutChanged(*this);
}

// Tells direct children only. Deeper widgets are told in turn if a child's own rectangle changes
// in its Relayout.
void RectTransform::ChildrenChanged() {
  for (Transform* child : transform().children())
    if (RectTransform* rt = child->gameObject().GetComponent<RectTransform>()) EventSystem::LayoutChanged(*rt);
}

RectTransform* RectTransform::ParentRect() {
  Transform* p = transform().parent();
  // A missing parent rectangle is looked up again on each call, so one added later to the same
  // parent is found.
  if (p != parentTransform_ || !parentRect_) {
    parentTransform_ = p;
    parentRect_ = p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
  }
  return parentRect_.Get();
}

void RectTransform::Sync() {
  if (ownCanvas_) {
    // A root canvas lays out its own rectangle from the screen.
    ownCanvas_->Refresh();
    // Tested again because Refresh can clear ownCanvas_; the widget then lays out like any other.
    if (ownCanvas_) return;
  }
  RectTransform* parent = ParentRect();
  // The parent must come first, since SyncSelf and Relayout read its rect_ and revision_ directly.
  if (parent) parent->Sync();
  SyncSelf(parent);
}

void RectTransform::SyncBelow(RectTransform* parent) {
  // The shortcut holds only if the caller's parent is the actual one; otherwise the full walk up
  // is made.
  if (ownCanvas_ || ParentRect() != parent) {
    Sync();
    return;
  }
  SyncSelf(parent);
}

void RectTransform::SyncSelf(RectTransform* parent) {
  // Nearly every widget is where it was last frame: that check alone, kept apart
  // from the layout's work below.
  if (synced_) {
    // Comparing the parent's revision stands in for comparing its rectangle. Depth is left out of
    // the position test because the layout does not use z.
    const uint32_t parentRevision = parent ? parent->revision_ : 0;
    const Vector3 lp = transform().localPosition();
    if (anchorMin == syncedAnchorMin_ && anchorMax == syncedAnchorMax_ && pivot == syncedPivot_ &&
        anchoredPosition == syncedAnchored_ && sizeDelta == syncedSizeDelta_ && parent == syncedParent_ &&
        parentRevision == syncedParentRevision_ && lp.x == syncedLocal_.x && lp.y == syncedLocal_.y)
      return;
  }
  Relayout(parent);
}

[[gnu::noinline]] void RectTransform::Relayout(RectTransform* parent) {
  Rect parentRect;
  uint32_t parentRevision = 0;
  if (parent) {
    parentRect = parent->rect_;
    parentRevision = parent->revision_;
  }
  Transform& t = transform();
  const Vector3 lp = t.localPosition();
  // Only reached when something changed (SyncSelf checked): the fields, or the Transform.
  const bool transformSame = synced_ && lp.x == syncedLocal_.x && lp.y == syncedLocal_.y;

  // The Transform was moved directly: the anchored position follows it.
  const bool transformMoved = synced_ && !transformSame && anchoredPosition == syncedAnchored_;
  // With the old reference at (100, 50), a Transform moved to (130, 50) gives an anchored position
  // of (30, 0). If anchoredPosition was written as well, this is skipped and the field wins.
  if (transformMoved) anchoredPosition = Vector2{lp.x, lp.y} - syncedReference_;

  const Vector2 parentSize = parentRect.size();
  // Take a parent rectangle from (-400, -300) sized 800x600, anchors (0, 0) to (1, 0), a centred
  // pivot and sizeDelta (-20, 50). The span is (800, 0), the size (780, 50) and the reference (0,
  // -300); an anchoredPosition of (0, 25) puts the pivot at (0, -275).
  const Vector2 amin = parentRect.min() + Mul(anchorMin, parentSize);
  const Vector2 amax = parentRect.min() + Mul(anchorMax, parentSize);
  const Vector2 span = amax - amin;
  const Vector2 size = span + sizeDelta;
  const Vector2 reference = amin + Mul(span, pivot);
  // Subtracting the reference and adding it back can round differently, so a moved Transform's own
  // values are used below where possible.
  Vector2 local = reference + anchoredPosition;
  // Keep a moved Transform exactly where it was put when its reference did not move.
  if (transformMoved && reference == syncedReference_) local = {lp.x, lp.y};

  const Rect r{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  // Moving a widget alone does not count as a change: children are placed relative to its pivot,
  // so their layout still holds.
  const bool changed = !(r == rect_) || !synced_;
  if (changed) {
    rect_ = r;
    ++revision_;
  }
  // All of this is recorded before the Transform is moved, so a Sync made during that move finds
  // nothing left to do.
  synced_ = true;
  syncedAnchorMin_ = anchorMin;
  syncedAnchorMax_ = anchorMax;
  syncedPivot_ = pivot;
  syncedAnchored_ = anchoredPosition;
  syncedSizeDelta_ = sizeDelta;
  syncedParent_ = parent;
  syncedParentRevision_ = parentRevision;
  syncedReference_ = reference;
  syncedLocal_ = local;
  if (lp.x != local.x || lp.y != local.y) {
    placing_ = true;
    t.SetLocalPosition({local.x, local.y, lp.z});
    placing_ = false;
  }
  if (changed) ChildrenChanged();
}

void RectTransform::SetSize(Vector2 size) {
  RectTransform* parent = ParentRect();
  Vector2 parentSize = parent ? parent->rect().size() : Vector2{};
  // Inverts size = span + sizeDelta. With a parent 800 wide, anchors 0.25 to 0.75 and a wanted
  // width of 500, sizeDelta.x is 500 - 400 = 100. Without a parent it is the size itself.
  sizeDelta = size - Mul(anchorMax - anchorMin, parentSize);
  Sync();
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
  Sync();
}

Rect RectTransform::rect() {
  Sync();
  return rect_;
}

void RectTransform::GetLocalCorners(Vector3 out[4]) {
  Sync();
  const Vector3 lp = transform().localPosition();
  const Quaternion q = transform().localRotation();
  const Vector3 s = transform().localScale();
  const Vector2 mn = rect_.min(), mx = rect_.max();
  const Vector2 c[4] = {{mn.x, mn.y}, {mx.x, mn.y}, {mx.x, mx.y}, {mn.x, mx.y}};
  // Scales about the pivot, then rotates, then moves to the local position.
  for (int i = 0; i < 4; ++i) out[i] = lp + q * Vector3{c[i].x * s.x, c[i].y * s.y, 0.0f};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) {
  Sync();
  // Read after Sync, which may have moved the Transform.
  const Matrix4x4& m = transform().localToWorldMatrix();
  const Vector2 mn = rect_.min(), mx = rect_.max();
  out[0] = m.MultiplyPoint3x4({mn.x, mn.y, 0});
  out[1] = m.MultiplyPoint3x4({mx.x, mn.y, 0});
  out[2] = m.MultiplyPoint3x4({mx.x, mx.y, 0});
  out[3] = m.MultiplyPoint3x4({mn.x, mx.y, 0});
}

bool RectTransform::Contains(Vector2 p) {
  Vector3 c[4];
  GetWorldCorners(c);
  // Inside a convex quad: on the same side of all four edges.
  float area = 0;
  for (int i = 0; i < 4; ++i) {
    const Vector3 a = c[i], b = c[(i + 1) % 4];
    // Sums to twice the signed area. Its sign gives the winding, which a mirrored widget reverses.
    area += a.x * b.y - b.x * a.y;
  }
  // In a collapsed quad the edge tests could all give 0 and accept outside points, so it is
  // rejected here.
  if (std::fabs(area) < 1e-6f) return false;
  const float sign = area > 0 ? 1.0f : -1.0f;
  for (int i = 0; i < 4; ++i) {
    const Vector3 a = c[i], b = c[(i + 1) % 4];
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    // Points exactly on an edge give 0 and count as inside.
    if (cross * sign < 0) return false;
  }
  return true;
}

Vector2 RectTransform::LocalToScreen(Vector2 local) {
  Sync();
  return transform().TransformPoint({local.x, local.y, 0}).xy();
}

Canvas* RectTransform::canvas() const {
  // The walk does not stop at the first canvas, so with nested canvases the topmost one is
  // returned.
  Canvas* root = nullptr;
  for (const Transform* t = &transform(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return root;
}

}  // namespace rs
