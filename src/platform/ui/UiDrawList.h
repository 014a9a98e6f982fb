#pragma once
// What the screen widgets hand the renderer each frame: textured, coloured
// triangles in screen pixels (bottom-left origin, y up), drawn in order over the
// 3-D scene with alpha blending. The widget system fills it; the window backend
// draws it; headless programs never ask for it.
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"

namespace rs {

class Texture;
class SceneGraph;

struct UiVertex {
  Vector2 position;  ///< screen pixels
  Vector2 uv;        ///< 0..1, v up
  uint32_t color;    ///< RGBA8, r in the lowest byte
};

/// A pixel rectangle, bottom-left origin.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct UiDrawCommand {
  const Texture* texture = nullptr;  ///< null: plain colour
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  bool clipped = false;              ///< scissor to clip when set
  PixelRect clip;
};

class UiDrawList {
 public:
  std::vector<UiVertex> vertices;
  std::vector<uint32_t> indices;
  std::vector<UiDrawCommand> commands;

  /// Empties the list, keeping its memory.
  void Clear();
  /// Adds a quad given corners in order bottom-left, bottom-right, top-right,
  /// top-left. Merges into the last command when texture and clip match.
  void AddQuad(const Vector2 corners[4], const Vector2 uvs[4], uint32_t color, const Texture* texture);
  /// Axis-aligned convenience form.
  void AddRect(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, uint32_t color, const Texture* texture);
  /// Starts clipping to a rectangle (until PopClip).
  void PushClip(PixelRect rect);
  void PopClip();

  /// The function that fills the list from a world's canvases. The widget system
  /// installs it; the renderer calls it once a frame when set.
  using Builder = void (*)(SceneGraph& world, int screenWidth, int screenHeight, UiDrawList& out);
  static void SetBuilder(Builder builder);
  static Builder builder();

 private:
  UiDrawCommand& CommandFor(const Texture* texture);
  std::vector<PixelRect> clipStack_;
};

}  // namespace rs
