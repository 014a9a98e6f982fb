#pragma once
// A widget that draws a sprite (or a plain rectangle) tinted by its colour,
// optionally only a filled part of it (progress bars, radial timers).
#include <string>

#include "platform/Graphic.h"

namespace rs {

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
  bool preserveAspect = false;
};

}  // namespace rs
