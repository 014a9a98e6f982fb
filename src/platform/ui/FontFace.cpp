/*
 * Holds one process-wide loader, null until set; setting another replaces it for later opens.
 */
#include "platform/ui/FontFace.h"

namespace rs {

namespace {
FontFace::Loader& Slot() {
  static FontFace::Loader loader = nullptr;
  return loader;
}
}  // namespace

void FontFace::SetLoader(Loader loader) { Slot() = loader; }

FontFace::Loader FontFace::loader() { return Slot(); }

}  // namespace rs
