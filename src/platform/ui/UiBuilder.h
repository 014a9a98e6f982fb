#pragma once
// The widget pass: turns a world's world texts and canvases into the frame's
// screen triangles. Installed as the draw list's builder at start-up; the
// renderer calls it once a frame after the 3-D pass (tests may call it directly).
// Draw order: world texts (farthest first), then canvases by sortingOrder; in a
// canvas parents before children, siblings in order, so later ones lie on top.
// A group with alpha 0 hides its subtree. Particle systems under a canvas are
// drawn here too, in screen pixels, at their place in that order.
#include "platform/ui/UiDrawList.h"

namespace rs {

class SceneGraph;

class UiBuilder {
 public:
  /// Fills `out` (cleared first) for a screen of the given size in pixels; the
  /// world's screen size follows it.
  static void Build(SceneGraph& world, int screenWidth, int screenHeight, UiDrawList& out);
};

}  // namespace rs
