#pragma once
// Memory for the scene's many small objects (game objects, components and the life
// tokens of their references): a level's boot makes thousands and a scene load frees
// them all again, so they come from lists of same-sized blocks instead of the general
// heap. Blocks are carved from large chunks that are kept for reuse, never returned.
// Each thread has its own lists; a block may be freed on another thread than the one
// that took it. Under a sanitizer every block is an ordinary heap allocation, so that
// a use after free is still caught.
#include <cstddef>

namespace rs::BlockPool {

/// A block of at least `size` bytes, aligned as operator new aligns.
void* Allocate(std::size_t size);
/// Gives back a block from Allocate with the same `size`.
void Free(void* block, std::size_t size) noexcept;

}  // namespace rs::BlockPool
