#pragma once
// Rendering seam of the engine: the world hands itself to the renderer at the end
// of each frame. The window backend draws; headless programs install none.

namespace rs {

class SceneGraph;

class Renderer {
 public:
  virtual ~Renderer() = default;
  /// Draws the current state of the world.
  virtual void Render(SceneGraph& world) = 0;
};

}  // namespace rs
