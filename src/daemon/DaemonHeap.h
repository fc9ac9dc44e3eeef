// The agent's heap: it runs for the whole session and is idle nearly all of it, so memory it
// freed goes back to the system instead of waiting in the allocator for a next use.
#pragma once

namespace DaemonHeap {

// Before anything allocates much: pictures and other large blocks get their own mappings,
// returned whole when freed, and the allocator keeps few per-thread arenas.
void configure();
// After a burst of work (the display closed): hands the freed pages back.
void releaseFreed();

} // namespace DaemonHeap
