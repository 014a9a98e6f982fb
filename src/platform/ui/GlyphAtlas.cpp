/*
 * Packs coverage images into square texture pages: Add tries the pages in order, opens a new one
 * while the limit allows, then copies the image in with its border. Place does the packing, in
 * shelves counted down from a page's top, while textures and returned slots count from the bottom.
 * pages_ and states_ share indices, so they must grow together.
 */
#include "platform/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace rs {

namespace {
// White everywhere, coverage in alpha: smooth sampling never pulls in a dark fringe.
void Blank(Texture& t) {
  auto& px = t.pixels();
  for (size_t i = 0; i < px.size(); i += 4) {
    px[i] = px[i + 1] = px[i + 2] = 255;
    px[i + 3] = 0;
  }
  t.MarkChanged();
}
}  // namespace

GlyphAtlas::GlyphAtlas(int pageSize, int maxPages) : pageSize_(std::max(64, pageSize)), maxPages_(std::max(1, maxPages)) {}

bool GlyphAtlas::Place(PageState& p, int w, int h, int& x, int& yFromTop) {
  // The lowest shelf that is tall enough (but not far too tall) and has room.
  for (Shelf& s : p.shelves) {
    // The 7/10 rule limits wasted height: a shelf of 20 takes images 14 to 20 high, border
    // included.
    if (h <= s.height && h * 10 >= s.height * 7 && s.x + w <= pageSize_) {
      x = s.x;
      yFromTop = s.y;
      s.x += w;
      return true;
    }
  }
  if (p.top + h > pageSize_ || w > pageSize_) return false;
  p.shelves.push_back({p.top, h, w});
  x = 0;
  yFromTop = p.top;
  p.top += h;
  return true;
}

bool GlyphAtlas::Add(int width, int height, const uint8_t* coverage, int padding, Slot& out) {
  const int w = width + 2 * padding, h = height + 2 * padding;
  int x = 0, yTop = 0, page = -1;
  for (size_t i = 0; i < states_.size(); ++i)
    if (Place(states_[i], w, h, x, yTop)) { page = int(i); break; }
  if (page < 0) {
    if (int(pages_.size()) >= maxPages_) return false;
    pages_.push_back(std::make_unique<Texture>(pageSize_, pageSize_));
    Blank(*pages_.back());
    states_.emplace_back();
    if (!Place(states_.back(), w, h, x, yTop)) return false;
    page = int(pages_.size()) - 1;
  }
  Texture& t = *pages_[size_t(page)];
  auto& px = t.pixels();
  // Texture rows run bottom to top; the image's first row is its top.
  for (int row = 0; row < h; ++row) {
    // With pages of 1024, row 0 from the top lands in texture row 1023.
    const int ty = pageSize_ - 1 - (yTop + row);
    uint8_t* dst = px.data() + (size_t(ty) * size_t(pageSize_) + size_t(x)) * 4;
    const int srcRow = row - padding;
    for (int col = 0; col < w; ++col) {
      const int srcCol = col - padding;
      uint8_t a = 0;
      if (srcRow >= 0 && srcRow < height && srcCol >= 0 && srcCol < width)
        a = coverage[size_t(srcRow) * size_t(width) + size_t(srcCol)];
      dst[col * 4 + 0] = 255;
      dst[col * 4 + 1] = 255;
      dst[col * 4 + 2] = 255;
      dst[col * 4 + 3] = a;
    }
  }
  t.MarkChanged();
  out.page = page;
  out.x = x;
  // The bottom edge: yTop 0 and h 20 on a 1024 page give 1004.
  out.y = pageSize_ - (yTop + h);
  out.width = w;
  out.height = h;
  return true;
}

void GlyphAtlas::Clear() {
  // The textures are reused, so page pointers stay valid while the slots handed out before do not.
  for (size_t i = 0; i < pages_.size(); ++i) {
    Blank(*pages_[i]);
    states_[i] = PageState{};
  }
  ++generation_;
}

}  // namespace rs
