// glibc only; elsewhere both calls do nothing. Setting the thresholds also switches off glibc's
// own raising of them after a large block is freed, which would put the next pictures onto the
// main heap, where one block still in use keeps everything below it.
#include "DaemonHeap.h"

#include <cstdlib> // tells whether this is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace DaemonHeap {

namespace {
constexpr int kMmapThreshold = 64 * 1024;
constexpr int kTrimThreshold = 128 * 1024;
constexpr int kArenas = 2;
} // namespace

void configure()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    mallopt(M_ARENA_MAX, kArenas);
#endif
}

void releaseFreed()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace DaemonHeap
