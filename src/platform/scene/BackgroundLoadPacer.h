#pragma once
// Decides when a world's background scene loads count as read, in place of the
// world's own rule (SceneGraph::SceneSlot::backgroundLoadSeconds). A record of a run
// notes the frame in which each load was read; its replay makes them read in the
// same frames, however long the files take to read there.
namespace rs {

class BackgroundLoadPacer {
 public:
  virtual ~BackgroundLoadPacer() = default;
  /// Asked at each frame start while load number `serial` (1 for the world's first
  /// background load, then counting up) waits to be read; `read` is what the world's
  /// own rule says. Returns whether the load counts as read now (the main thread then
  /// waits for its worker if it is still reading).
  virtual bool LoadRead(int serial, bool read) = 0;
};

}  // namespace rs
