#pragma once
// A widget that draws a sprite (or a plain rectangle) tinted by its colour,
// optionally only a filled part of it (progress bars, radial timers).
//   Simple   the sprite stretched over the rectangle
//   Sliced   9-slice: the sprite's borders keep their size (border pixels /
//            pixelsPerUnitMultiplier canvas units), the middle stretches
//   Filled   the part fillAmount of the rectangle, from fillOrigin:
//            Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
//            Radial360 0 bottom, 1 right, 2 top, 3 left, swept clockwise or not
//            (angles are taken in the rectangle squeezed to a square, so a
//            quarter always ends at a corner or an edge's middle)
#include <string>

#include "platform/math/Rect.h"
#include "platform/ui/Graphic.h"

namespace rs {

struct Sprite;

enum class ImageType { Simple, Sliced, Filled };
RS_ENUM_NAMES(ImageType, {ImageType::Simple, "Simple"}, {ImageType::Sliced, "Sliced"}, {ImageType::Filled, "Filled"})

enum class FillMethod { Horizontal, Vertical, Radial360 };
RS_ENUM_NAMES(FillMethod, {FillMethod::Horizontal, "Horizontal"}, {FillMethod::Vertical, "Vertical"},
              {FillMethod::Radial360, "Radial360"})

class Image : public Graphic {
 public:
  static void DeclareFields(FieldList<Image>& f);

  std::string sprite;           ///< sprite name in the atlas; empty: plain rectangle
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;           ///< Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 bottom, 1 right, 2 top, 3 left
  bool fillClockwise = true;
  float fillAmount = 1.0f;      ///< 0..1 of the image shown when Filled
  bool preserveAspect = false;  ///< Simple and Filled: fit the sprite's shape inside the rectangle
  float pixelsPerUnitMultiplier = 1.0f;  ///< Sliced: larger makes the borders thinner

  /// The sprite drawn (nullptr: a plain rectangle, also for unknown names).
  const Sprite* activeSprite();

  void Draw(UiPainter& painter) override;

 private:
  void DrawSliced(UiPainter& p, const Rect& r, const Sprite& s, Color c);
  void DrawFilled(UiPainter& p, Rect r, Vector2 uvMin, Vector2 uvMax, Color c);
  std::string resolvedName_;
  const Sprite* resolved_ = nullptr;
  bool resolvedOnce_ = false;
};

}  // namespace rs
