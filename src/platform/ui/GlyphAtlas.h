#pragma once
// Pages of glyph images for text: RGBA textures (white, coverage in alpha) filled
// shelf by shelf as glyphs are first drawn. When every page is full the atlas
// starts over (its generation changes, and texts fetch their glyphs again).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Texture.h"

namespace rs {

class GlyphAtlas {
 public:
  /// Pages of size × size pixels, at most maxPages of them.
  explicit GlyphAtlas(int pageSize = 1024, int maxPages = 8);

  /// Where an image was put: its page and pixel rectangle (bottom-left origin).
  struct Slot {
    int page = -1;
    int x = 0, y = 0, width = 0, height = 0;
  };
  /// Copies a coverage image (rows top to bottom) into a page, with a clear
  /// border of `padding` pixels. False when no page has room (call Clear).
  bool Add(int width, int height, const uint8_t* coverage, int padding, Slot& out);
  /// Forgets every glyph; pages are kept, cleared.
  void Clear();

  int pageSize() const { return pageSize_; }
  int pageCount() const { return int(pages_.size()); }
  const Texture* page(int i) const { return pages_[size_t(i)].get(); }
  /// Changes when the atlas starts over.
  uint32_t generation() const { return generation_; }

 private:
  struct Shelf {
    int y = 0, height = 0, x = 0;
  };
  struct PageState {
    std::vector<Shelf> shelves;
    int top = 0;  // first row above the shelves (counted from the page's top)
  };
  bool Place(PageState& p, int w, int h, int& x, int& yFromTop);

  int pageSize_;
  int maxPages_;
  std::vector<std::unique_ptr<Texture>> pages_;
  std::vector<PageState> states_;
  uint32_t generation_ = 1;
};

}  // namespace rs
