/*
 * Collects quads into shared vertex and index arrays and groups them into commands, each covering
 * a consecutive run of indices with one texture and one clip. AddRect goes through AddQuad, which
 * asks CommandFor for the command to extend. The top of the clip stack decides, together with the
 * texture, whether the last command still fits.
 */
#include "platform/ui/UiDrawList.h"

#include <algorithm>

namespace rs {

namespace {
UiDrawList::Builder installedBuilder = nullptr;
}  // namespace

void UiDrawList::Clear() {
  vertices.clear();
  indices.clear();
  commands.clear();
  clipStack_.clear();
}

// Only the last command is a candidate, since joining an earlier one would change the drawing
// order. The returned reference points into commands and holds only until the next push_back
// there.
UiDrawCommand& UiDrawList::CommandFor(const Texture* texture) {
  bool clipped = !clipStack_.empty();
  PixelRect clip = clipped ? clipStack_.back() : PixelRect{};
  if (!commands.empty()) {
    UiDrawCommand& last = commands.back();
    bool sameClip = last.clipped == clipped &&
                    (!clipped || (last.clip.x == clip.x && last.clip.y == clip.y &&
                                  last.clip.width == clip.width && last.clip.height == clip.height));
    if (last.texture == texture && sameClip) return last;
  }
  UiDrawCommand cmd;
  cmd.texture = texture;
  cmd.firstIndex = uint32_t(indices.size());
  cmd.clipped = clipped;
  cmd.clip = clip;
  commands.push_back(cmd);
  return commands.back();
}

void UiDrawList::AddQuad(const Vector2 corners[4], const Vector2 uvs[4], uint32_t color, const Texture* texture) {
  UiDrawCommand& cmd = CommandFor(texture);
  auto base = uint32_t(vertices.size());
  for (int i = 0; i < 4; ++i) vertices.push_back({corners[i], uvs[i], color});
  // Two triangles share the diagonal from corner 0 to corner 2; with 8 vertices already stored,
  // the indices are 8, 9, 10 and 8, 10, 11.
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(base + i);
  cmd.indexCount += 6;
}

void UiDrawList::AddRect(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, uint32_t color,
                         const Texture* texture) {
  const Vector2 corners[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
  const Vector2 uvs[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
  AddQuad(corners, uvs, color, texture);
}

void UiDrawList::PushClip(PixelRect rect) {
  if (!clipStack_.empty()) {
    // Nested clips intersect.
    const PixelRect& outer = clipStack_.back();
    int x0 = std::max(rect.x, outer.x), y0 = std::max(rect.y, outer.y);
    // An outer x range of 0 to 100 and a new one of 80 to 130 give x0 = 80, x1 = 100 and width 20;
    // rectangles that don't overlap end up with size 0, not a negative one.
    int x1 = std::min(rect.x + rect.width, outer.x + outer.width);
    int y1 = std::min(rect.y + rect.height, outer.y + outer.height);
    rect = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  }
  clipStack_.push_back(rect);
}

void UiDrawList::PopClip() {
  if (!clipStack_.empty()) clipStack_.pop_back();
}

void UiDrawList::SetBuilder(Builder builder) { installedBuilder = builder; }

UiDrawList::Builder UiDrawList::builder() { return installedBuilder; }

}  // namespace rs
