#pragma once
// The layout box of a screen widget, in canvas units (the canvas's reference
// pixels): anchors inside the parent's rectangle, a pivot, a position relative
// to the anchors and a size added to the anchors' span. Sits beside the object's
// Transform, whose scale and rotation still apply to the widget.
//
// The widget's Transform is kept in step with the layout: its local position is
// the pivot's place in the parent's rectangle (origin at the parent's pivot), and
// a screen canvas places its root so that world coordinates are screen pixels.
// Either side may be changed: writing anchoredPosition (or the other fields)
// moves the Transform, moving the Transform (a tween of its position, say)
// changes anchoredPosition. The two meet whenever the layout is read (rect(),
// GetWorldCorners, the setters, Sync), when a frame starts and before drawing;
// when both changed since then, the fields win. A new widget takes its place from
// its fields (the object's x and y position from a file are not used).
//
// The frame's layout pass visits only widgets that were told of a change: a
// setter or Sync (the widget is laid out at once, and its children are told when
// its rectangle changes), a move of its Transform, a new parent, being activated,
// a new screen size. A field written straight (no setter) is therefore seen when
// the widget's layout is next read or Sync is called, not by the frame's pass.
#include <cstdint>

#include "platform/assets/Fields.h"
#include "platform/math/Math.h"
#include "platform/math/Rect.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace rs {

class Canvas;

class RectTransform final : public Component, PlacementListener {
 public:
  static void DeclareFields(FieldList<RectTransform>& f);

  Vector2 anchorMin{0.5f, 0.5f};  ///< 0..1 of the parent rectangle, bottom-left origin
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};      ///< 0..1 of this rectangle
  Vector2 anchoredPosition;       ///< pivot relative to the anchors' reference point
  Vector2 sizeDelta{100.0f, 100.0f};  ///< size beyond the anchors' span

  // Setters that lay the widget out at once.
  void SetAnchorMin(Vector2 v) { anchorMin = v; Sync(); }
  void SetAnchorMax(Vector2 v) { anchorMax = v; Sync(); }
  void SetAnchors(Vector2 min, Vector2 max) { anchorMin = min; anchorMax = max; Sync(); }
  void SetPivot(Vector2 v) { pivot = v; Sync(); }
  void SetAnchoredPosition(Vector2 v) { anchoredPosition = v; Sync(); }
  void SetSizeDelta(Vector2 v) { sizeDelta = v; Sync(); }
  /// Sets sizeDelta so that the rectangle has this size with the current anchors.
  void SetSize(Vector2 size);
  /// Fills the parent: anchors 0..1, no size delta, no offset.
  void Stretch();

  /// The rectangle in the widget's own space (origin at its pivot), canvas units.
  Rect rect();
  /// Width and height in canvas units.
  Vector2 size() { return rect().size(); }
  /// Corners in world space, in the order bottom-left, bottom-right, top-right,
  /// top-left; for a screen canvas world space is screen pixels.
  void GetWorldCorners(Vector3 out[4]);
  /// Corners in the parent's space, same order.
  void GetLocalCorners(Vector3 out[4]);
  /// True when a screen point (pixels) lies inside the widget's rectangle as drawn
  /// (scale and rotation included; a widget scaled to 0 contains nothing).
  bool Contains(Vector2 screenPoint);
  /// A point of the widget's own space in screen pixels.
  Vector2 LocalToScreen(Vector2 local);

  /// The root canvas above (or on) this widget, or nullptr.
  Canvas* canvas() const;
  /// Brings the fields and the Transform together (see the top of this file).
  void Sync();
  /// The same when the parent widget (`parent`, the one above in the hierarchy, or
  /// null) has just been synced: a top-down pass over a tree need not walk up again.
  void SyncBelow(RectTransform* parent);
  /// Changes whenever the rectangle's size or pivot changes (for layout caches).
  uint32_t layoutVersion() { Sync(); return revision_; }

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  friend class Canvas;
  friend class EventSystem;
  RectTransform* ParentRect();
  void SyncSelf(RectTransform* parent);
  void Relayout(RectTransform* parent);
  void OnPlacementChanged() override;
  /// Tells the widgets on the children that this rectangle changed (or came or went).
  void ChildrenChanged();

  // Where the event system keeps this widget for the next layout pass.
  enum class Mark : uint8_t { None, Queued, Parked };
  Mark mark_ = Mark::None;
  bool placing_ = false;  // the layout itself is moving the Transform

  // What the last Sync saw and wrote.
  bool synced_ = false;
  Vector2 syncedAnchorMin_, syncedAnchorMax_, syncedPivot_, syncedAnchored_, syncedSizeDelta_;
  Vector2 syncedLocal_;      // the local position written
  Vector2 syncedReference_;  // the anchors' reference point in the parent's space
  const RectTransform* syncedParent_ = nullptr;
  uint32_t syncedParentRevision_ = 0;
  Rect rect_;
  uint32_t revision_ = 1;
  // Parent lookup cache: the parent transform it was found for.
  const void* parentTransform_ = nullptr;
  Ref<RectTransform> parentRect_;
  Canvas* ownCanvas_ = nullptr;  // set by a root canvas on this object
};

}  // namespace rs
