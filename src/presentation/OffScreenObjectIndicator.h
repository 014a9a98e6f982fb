#pragma once
// An arrow at the screen's edge that points to its object while the object is
// off screen. The arrow is a new widget named "Pointer" under the first child of
// the scene's "UICameraSpace" object; on screen it is hidden (scale 0).
#include <string>

#include "platform/assets/Fields.h"
#include "platform/core/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace rs {

class Camera;
class GameObject;
class Image;
class RectTransform;

class OffScreenObjectIndicator : public Component {
 public:
  static void DeclareFields(FieldList<OffScreenObjectIndicator>& f);

  /// The arrow's sprite name, set in the scene.
  std::string indicationSprite;
  /// Not used by the arrow.
  float spriteSizeMultiplier = 1;
  /// Turn the arrow toward the object, as seen from the main camera.
  bool rotateIndicatorTowardsTarget = false;
  /// The object's position when the arrow was made (not used afterwards).
  Vector3 targetPosition;
  /// The arrow made at start.
  Ref<RectTransform> pointerRectTransform;
  Ref<Image> pointerImage;
  /// Pixels kept between the arrow and the screen's edge.
  float borderSize = 60;
  /// The main camera, taken at start.
  Ref<Camera> mainCam;
  /// The object's own transform (its object).
  Ref<GameObject> _transform;

  /// Makes the arrow (the scene's widgets are awake by the first frame).
  void Start() override;
  /// After the frame's moves: hides the arrow, or puts it on the edge.
  void LateUpdate() override;
  void OnDestroy() override;
};

}  // namespace rs
