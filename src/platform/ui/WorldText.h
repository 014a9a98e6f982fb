#pragma once
// A text at a point of the 3-D world (numbers over targets): drawn in the
// widget pass, under the screen canvases, where the main camera sees its
// object's position (plus offset). Its size is in canvas units of the 1080 × 1920
// reference screen; with scaleWithDistance it grows and shrinks as
// referenceDistance / distance (within minScale..maxScale). An outline keeps it
// readable over the scene. Hidden while behind the camera.
//
// It follows its object's world scale as a flat label facing the camera would: the
// width with the object's x scale, the height with its y scale (signs ignored, so a
// mirrored object keeps a readable text), so hit points and gate values shrink, punch
// and vanish with their objects. A world scale of zero on x or y hides it.
#include <string>
#include <vector>

#include "platform/assets/Fields.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/TextLayout.h"

namespace rs {

class Camera;
class Font;
class UiPainter;
class SceneGraph;

class WorldText : public Component {
 public:
  static void DeclareFields(FieldList<WorldText>& f);

  const std::string& text() const { return text_; }
  void SetText(std::string value) { text_ = std::move(value); }

  Color color = Color::white();
  float fontSize = 56.0f;          ///< canvas units at referenceDistance
  bool bold = true;
  bool richText = true;
  bool scaleWithDistance = true;
  float referenceDistance = 10.0f; ///< metres at which fontSize applies
  float minScale = 0.35f;
  float maxScale = 2.0f;
  Vector3 offset;                  ///< world offset from the object's position
  Color outlineColor{0.12f, 0.12f, 0.18f, 1.0f};
  float outlineWidth = 4.0f;       ///< canvas units

  /// Screen pixels (x, y) and distance in front of the main camera (z); false
  /// when there is no camera or the point is behind it.
  bool ScreenPosition(Vector3& out) const;
  /// Screen pixels per canvas unit where it is now, before the object's scale (0 when
  /// behind the camera).
  float pixelScale() const;
  /// The object's world scale that the text follows: x across, y up (absolute values).
  Vector2 objectScale() const;

  /// Draws it (the widget pass calls this).
  void Draw(UiPainter& painter);
  /// Enabled world texts of a world, farthest first. Fills `out`.
  static void Visible(const SceneGraph& world, std::vector<WorldText*>& out);

  void SetFont(Font* font) { font_ = font; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string text_;
  Font* font_ = nullptr;
  TextLayout layout_;
};

}  // namespace rs
