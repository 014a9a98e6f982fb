/*
 * Draws labels at world positions as screen text. Enabling and disabling keep a process-wide list,
 * from which Visible picks the texts of one world and sorts them. Draw then projects the position,
 * works out a scale, updates the cached layout and hands the glyphs to the painter. Projection
 * needs a main camera; without one, nothing is drawn.
 */
#include "platform/ui/WorldText.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneGraph.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiPainter.h"

namespace rs {

void WorldText::DeclareFields(FieldList<WorldText>& f) {
  f.Add("text", &WorldText::text_)
      .Add("color", &WorldText::color)
      .Add("fontSize", &WorldText::fontSize)
      .Add("bold", &WorldText::bold)
      .Add("richText", &WorldText::richText)
      .Add("scaleWithDistance", &WorldText::scaleWithDistance)
      .Add("referenceDistance", &WorldText::referenceDistance)
      .Add("minScale", &WorldText::minScale)
      .Add("maxScale", &WorldText::maxScale)
      .Add("offset", &WorldText::offset)
      .Add("outlineColor", &WorldText::outlineColor)
      .Add("outlineWidth", &WorldText::outlineWidth);
}

RS_REGISTER_COMPONENT(WorldText);

namespace {
std::vector<WorldText*>& Enabled() {
  // A function-local static is built on first use, so the list exists whenever the first text is
  // enabled.
  static std::vector<WorldText*> texts;
  return texts;
}
}  // namespace

void WorldText::OnEnable() { Enabled().push_back(this); }

// The list holds raw pointers, so a text has to leave it before it is destroyed.
void WorldText::OnDisable() { std::erase(Enabled(), this); }

bool WorldText::ScreenPosition(Vector3& out) const {
  const Camera* cam = Camera::Main();
  if (!cam) return false;
  out = cam->WorldToScreenPoint(transform().position() + offset);
  // Rejects points behind the camera or not beyond its near plane; out has been written even when
  // this returns false.
  return out.z > cam->nearClipPlane;
}

float WorldText::pixelScale() const {
  Vector3 sp;
  if (!ScreenPosition(sp)) return 0.0f;
  const InputState& in = InputState::Of(gameObject().world());
  const float canvas = Canvas::ScaleFor({float(in.screenWidth()), float(in.screenHeight())}, {1080.0f, 1920.0f}, 0.5f);
  // With referenceDistance 10, a text at depth 20 gets 0.5, then held between minScale and
  // maxScale. The 1e-3 floor avoids a division by zero, and the inner max keeps the upper bound
  // from falling below the lower, which std::clamp requires.
  const float byDistance =
      scaleWithDistance ? std::clamp(referenceDistance / std::max(sp.z, 1e-3f), minScale, std::max(minScale, maxScale))
                        : 1.0f;
  return canvas * byDistance;
}

Vector2 WorldText::objectScale() const {
  const Vector3 s = transform().lossyScale();
  return {std::fabs(s.x), std::fabs(s.y)};
}

void WorldText::Draw(UiPainter& painter) {
  Vector3 sp;
  if (text_.empty() || !ScreenPosition(sp)) return;
  const float k = pixelScale();
  if (k <= 0) return;
  const Vector2 scale = objectScale();
  if (!(scale.x > 0 && scale.y > 0)) return;  // scaled to nothing (or not a number)
  Font& font = font_ ? *font_ : Font::Default();
  TextStyle style;
  // The distance scale goes into the painter's transform and not into the font size, so a moving
  // camera leaves the cached layout valid.
  style.fontSize = fontSize;
  style.bold = bold;
  style.richText = richText;
  style.wrap = false;
  style.alignment = TextAlignment::MiddleCenter;
  layout_.Update(text_, style, font);
  // The axes carry scale only, so the text stays upright on the screen however the object is
  // turned.
  painter.SetTransform({sp.x, sp.y}, {k * scale.x, 0}, {0, k * scale.y});
  painter.SetAlpha(1.0f);
  TextLook look;
  look.color = color;
  look.outlineColor = outlineColor;
  look.outlineWidth = outlineWidth;
  layout_.Draw(painter, {0, 0}, look, font);
}

void WorldText::Visible(const SceneGraph& world, std::vector<WorldText*>& out) {
  out.clear();
  for (WorldText* t : Enabled())
    if (&t->gameObject().world() == &world && t->isActiveAndEnabled()) out.push_back(t);
  // Farther texts first, so nearer ones draw over them.
  const Camera* cam = Camera::Main();
  // Without a camera there is no distance to sort by, and the texts stay in the order they were
  // enabled.
  if (!cam) return;
  const Vector3 eye = cam->transform().position();
  // Insertion sort: stable, nearly sorted from frame to frame, and no buffer to allocate.
  auto farther = [&](const WorldText* a, const WorldText* b) {
    // Squared distances sort the same way as distances and spare the square root.
    return (a->transform().position() - eye).SqrMagnitude() > (b->transform().position() - eye).SqrMagnitude();
  };
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && farther(out[j], out[j - 1]); --j) std::swap(out[j - 1], out[j]);
}

}  // namespace rs
