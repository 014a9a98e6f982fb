#pragma once
// The program's frame loop. On a desktop RunMainLoop calls `frame` until it returns
// false, then `done`, and returns. In a browser a page must hand control back after
// every frame, so each call of `frame` is one animation frame of the page and
// RunMainLoop returns before the first: whatever the frames use has to live in
// `frame` (or on the heap), not on the caller's stack. `done` runs after the last
// frame in both cases.
#include <functional>

namespace rs {

/// True when RunMainLoop returns before the frames run (a browser page).
bool MainLoopReturnsEarly();
void RunMainLoop(std::function<bool()> frame, std::function<void()> done);

/// Keeps freed memory in the heap instead of handing it back at once: a software GL
/// driver allocates and frees large vertex buffers every frame, and this spares a page
/// fault per page each time. Nothing to tune in a browser.
void KeepFreedMemory();

}  // namespace rs
