#pragma once
// Every allocation the benchmark program makes is counted, so a benchmark can
// report how many one iteration costs (a frame should cost none).
namespace bench {
/// Allocations made so far by the whole program.
long AllocationCount();
}  // namespace bench
