#pragma once
// The root of a widget tree, drawn over the 3-D scene. Its size follows the
// screen through a scaler: the layout is made for a reference resolution
// (1080 × 1920, portrait) and the scale factor blends how the screen's width and
// height differ from it (matchWidthOrHeight 0 = width only, 1 = height only,
// 0.5 = the geometric mean, as engines do). The canvas rectangle is the screen
// size divided by the scale factor, in canvas units.
//
// A screen canvas places its own Transform at the screen's centre, scaled by the
// scale factor, so the world coordinates of its widgets are screen pixels.
// Several canvases draw by sortingOrder (higher on top); a Canvas below another
// canvas is a plain part of that canvas's tree.
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/render/ScreenSpaceRoot.h"
#include "platform/scene/Component.h"

namespace rs {

class Camera;
class RectTransform;
class SceneGraph;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
RS_ENUM_NAMES(RenderMode, {RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
              {RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"})

class Canvas : public Component, public ScreenSpaceRoot {
 public:
  static void DeclareFields(FieldList<Canvas>& f);

  int sortingOrder = 0;                       ///< higher draws on top and takes input first
  /// Both modes draw over the 3-D scene in screen pixels; a camera canvas keeps
  /// worldCamera for the game's own conversions.
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;
  Vector2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.5f;            ///< 0 width, 1 height, between: blended in log space

  /// The scale factor for a screen size (screen pixels per canvas unit).
  static float ScaleFor(Vector2 screen, Vector2 reference, float match);
  /// Screen pixels per canvas unit, for the current screen.
  float scaleFactor();
  /// The canvas rectangle's size in canvas units.
  Vector2 size();
  /// True when no canvas lies above this one.
  bool isRootCanvas() const;
  /// Lays the root out for the screen size of its world (cheap when nothing changed).
  void Refresh();

  /// Screen pixels → canvas point (canvas units, origin at the canvas centre).
  Vector2 ScreenToCanvas(Vector2 screen);
  /// Canvas point → screen pixels.
  Vector2 CanvasToScreen(Vector2 canvasPoint);

  /// Enabled root canvases of a world, bottom first (by sortingOrder, then in the
  /// order they were enabled). Fills `out` (cleared first).
  static void RootCanvases(const SceneGraph& world, std::vector<Canvas*>& out);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  RectTransform* rectTransform();
  Ref<RectTransform> rect_;
  float scale_ = 1.0f;
  Vector2 size_{1080.0f, 1920.0f};
  // What scale_ was worked out for (the logarithms are redone only when one changes).
  bool scaled_ = false;
  Vector2 scaledScreen_, scaledReference_;
  float scaledMatch_ = 0.0f;
  bool registered_ = false;
};

}  // namespace rs
