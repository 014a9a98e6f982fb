/*
 * Serves small allocations from per-thread linked lists of free blocks, one list for each multiple
 * of kGrain up to kLargest; bigger requests and address-sanitizer builds go to operator new.
 * Allocate pops a list's head, or calls Refill when the list is empty, and Free pushes the block
 * back. Blocks carry no header, so Free finds the right list only from the size it is given.
 */
#include "platform/core/BlockPool.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define RS_BLOCK_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RS_BLOCK_POOL_OFF 1
#endif
#endif

namespace rs::BlockPool {
namespace {

constexpr std::size_t kGrain = alignof(std::max_align_t);  // 16 on the targets
constexpr std::size_t kLargest = 1024;                      // larger sizes use the heap
constexpr std::size_t kClasses = kLargest / kGrain;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct Lists {
  FreeBlock* free[kClasses] = {};
};

thread_local Lists lists;

// Rounds up to whole grains: with a grain of 16, sizes 1 to 16 give 0, 17 gives 1 and 1024 gives
// 63. Size 0 would wrap around, so callers raise it to 1 first.
std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

// Carves a new chunk into blocks of class `c` and returns the first.
FreeBlock* Refill(std::size_t c) {
  const std::size_t block = (c + 1) * kGrain;
  const std::size_t count = kChunkBytes / block;
  // Takes whole blocks only: 48-byte blocks give 1365, or 65520 of the 65536 bytes.
  char* chunk = static_cast<char*>(::operator new(block * count));
  FreeBlock* head = nullptr;
  for (std::size_t i = count; i-- > 1;) {  // in address order, the first block handed out
    auto* b = reinterpret_cast<FreeBlock*>(chunk + i * block);
    b->next = head;
    head = b;
  }
  lists.free[c] = head;
  return reinterpret_cast<FreeBlock*>(chunk);
}

}  // namespace

void* Allocate(std::size_t size) {
#ifdef RS_BLOCK_POOL_OFF
  return ::operator new(size);
#else
  if (size == 0) size = 1;
  if (size > kLargest) return ::operator new(size);
  const std::size_t c = ClassOf(size);
  FreeBlock* b = lists.free[c];
  if (!b) return Refill(c);
  lists.free[c] = b->next;
  return b;
#endif
}

void Free(void* block, std::size_t size) noexcept {
  if (!block) return;
#ifdef RS_BLOCK_POOL_OFF
  ::operator delete(block);
#else
  if (size == 0) size = 1;
  if (size > kLargest) {
    ::operator delete(block);
    return;
  }
  const std::size_t c = ClassOf(size);
  auto* b = static_cast<FreeBlock*>(block);
  b->next = lists.free[c];
  lists.free[c] = b;
#endif
}

}  // namespace rs::BlockPool
