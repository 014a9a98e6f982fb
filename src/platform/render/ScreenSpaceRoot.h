#pragma once
// Marks a component whose subtree the screen pass draws instead of the 3-D queue
// (a canvas): particle effects under it are drawn as widgets. The render module
// declares it so that it need not know the widget module above it.

namespace rs {

class ScreenSpaceRoot {
 public:
  virtual ~ScreenSpaceRoot() = default;
};

}  // namespace rs
