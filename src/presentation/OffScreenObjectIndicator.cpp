/*
 * Points an arrow at an object that is outside the screen. Start builds the arrow as an image
 * under the first child of "UICameraSpace", and LateUpdate then turns it and either hides it or
 * places it at the screen edge, from the object's projected position. When Start finds no such
 * holder the arrow reference stays empty, and LateUpdate returns at once.
 */
#include "presentation/OffScreenObjectIndicator.h"

#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/World.h"

namespace rs {

void OffScreenObjectIndicator::DeclareFields(FieldList<OffScreenObjectIndicator>& f) {
  f.Add("indicationSprite", &OffScreenObjectIndicator::indicationSprite)
      .Add("spriteSizeMultiplier", &OffScreenObjectIndicator::spriteSizeMultiplier)
      .Add("rotateIndicatorTowardsTarget", &OffScreenObjectIndicator::rotateIndicatorTowardsTarget)
      .Add("targetPosition", &OffScreenObjectIndicator::targetPosition)
      .Add("pointerRectTransform", &OffScreenObjectIndicator::pointerRectTransform)
      .Add("pointerImage", &OffScreenObjectIndicator::pointerImage)
      .Add("borderSize", &OffScreenObjectIndicator::borderSize)
      .Add("mainCam", &OffScreenObjectIndicator::mainCam)
      .Add("_transform", &OffScreenObjectIndicator::_transform);
}

void OffScreenObjectIndicator::Start() {
  mainCam = Camera::Main();
  _transform = &gameObject();
  // Taken once; LateUpdate reads the live position instead, so a moving object is followed.
  targetPosition = transform().position();
  SceneGraph& world = gameObject().world();
  GameObject* space = world.Find("UICameraSpace");
  if (!space || space->transform().childCount() == 0) {
    Log::Error("OffScreenObjectIndicator on " + gameObject().name() +
               ": the scene has no \"UICameraSpace\" with a child to hold the arrow");
    return;
  }
  Transform* holder = space->transform().GetChild(0);
  GameObject* pointer = world.CreateObject("Pointer", holder);
  // The same layer as the holder, so a camera that filters by layer treats both alike.
  pointer->SetLayer(holder->gameObject().layer());
  RectTransform* rect = pointer->AddComponent<RectTransform>();
  rect->SetAnchors({0, 0}, {0, 0});
  rect->SetAnchoredPosition({0, 0});
  Image* image = pointer->AddComponent<Image>();
  image->sprite = indicationSprite;
  pointerRectTransform = rect;
  pointerImage = image;
}

void OffScreenObjectIndicator::LateUpdate() {
  RectTransform* rect = pointerRectTransform.Get();
  Camera* cam = mainCam.Get();
  if (!rect || !cam) return;
  Transform& arrow = rect->transform();
  const Vector3 position = transform().position();
  if (rotateIndicatorTowardsTarget) {
    const Vector3 d = position - cam->transform().position();
    // Only the world x and y differences count, measured from the positive x axis: (0, 4) gives 90
    // degrees and (-3, 3) gives 135. An object with no x or y difference gets angle 0.
    const float angle = d.x == 0 && d.y == 0 ? 0.0f : std::fmod(std::atan2(d.y, d.x) * Mathf::Rad2Deg, 360.0f);
    arrow.SetLocalRotation(Quaternion::Euler(0, 0, angle));
  }
  const Vector3 screen = cam->WorldToScreenPoint(position);
  const float width = static_cast<float>(Screen::width()), height = static_cast<float>(Screen::height());
  float x = screen.x, y = screen.y;
  // The comparisons are strict, so a point exactly on an edge counts as outside and shows the
  // arrow.
  if (x > 0 && x < width && y > 0 && y < height) {
    // Hidden by scale, so the arrow object stays active and the next frame outside only has to
    // restore the scale.
    arrow.SetLocalScale(Vector3::zero());
    return;
  }
  arrow.SetLocalScale(Vector3::one());
  // Each axis is handled alone, and one that is inside the screen keeps its value. On a 1080 x
  // 1920 screen with a border of 50, the point (1300, 600) becomes (1030, 600), while (-20, 2000)
  // lands in a corner at (50, 1870).
  if (x <= 0) x = borderSize;
  else if (x >= width) x = width - borderSize;
  if (y <= 0) y = borderSize;
  else if (y >= height) y = height - borderSize;
  // A screen canvas's world space is screen pixels, so this holds at any canvas scale.
  arrow.SetPosition({x, y, arrow.position().z});
}

// Does nothing when Start made no arrow or the arrow is already gone.
void OffScreenObjectIndicator::OnDestroy() {
  // The arrow lives elsewhere in the widget tree; it goes with the object it points to.
  if (RectTransform* rect = pointerRectTransform.Get()) gameObject().world().Destroy(&rect->gameObject());
}

RS_REGISTER_COMPONENT(OffScreenObjectIndicator);

}  // namespace rs
