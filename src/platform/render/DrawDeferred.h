#pragma once
// Work that only feeds the picture — the bones of a pose, an object turned to face
// the camera — done when a renderer is about to draw its world instead of at every
// frame, the way an engine culls the animation of what no camera sees. A piece
// whose picture went out of date queues itself (once); the renderer brings every
// queued piece of the world it draws up to date before it reads the world
// (RenderQueue::Build), so the window never shows a stale frame. In a world nothing
// draws (the headless program) the work is never done.
//
// What the game reads (clocks, states, events) stays exact every frame; only
// writes that nothing but the picture reads may wait here. A piece that is
// switched off brings itself up to date first, so that whoever poses it next
// starts from what the picture would have shown.
#include <cstddef>
#include <vector>

#include "platform/scene/SceneGraph.h"

namespace rs {

class DrawDeferred {
 public:
  /// Brings every piece queued for `world` up to date (pieces are independent of
  /// each other, so their order does not matter).
  static void PrepareForDraw(SceneGraph& world);
  /// How many pieces wait for a draw (of every world).
  static size_t queuedCount();
  /// Set by a program that never draws (the headless one): work for the picture
  /// that could not be caught up later — where particles fly — is skipped too.
  /// The flag lives in the scene graph, so that lower modules (tweens) see it too.
  static void SetNothingDraws(bool nothingDraws) { SceneGraph::SetNothingDraws(nothingDraws); }
  static bool nothingDraws() { return SceneGraph::nothingDraws(); }

  /// Waits for the next draw of its world.
  bool isDeferred() const { return deferredSlot_ >= 0; }

 protected:
  DrawDeferred() = default;
  DrawDeferred(const DrawDeferred&) = delete;
  DrawDeferred& operator=(const DrawDeferred&) = delete;
  ~DrawDeferred() { CancelDeferred(); }

  /// Queues this piece for the next draw of `world` (nothing when it waits already).
  void DeferToDraw(SceneGraph& world);
  /// Takes this piece off the queue without bringing it up to date.
  void CancelDeferred();
  /// Does the waiting work now, if any waits (for code about to read what it writes).
  void CatchUpNow() {
    if (!isDeferred()) return;
    CancelDeferred();
    CatchUp();
  }
  /// Does the work that waited; called once per queueing, off the queue already.
  virtual void CatchUp() = 0;

 private:
  int deferredSlot_ = -1;
};

}  // namespace rs
