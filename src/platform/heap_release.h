#pragma once
// Freed memory given back to the system. The C library keeps the memory a
// program frees for its next requests; after a burst of work (the window's
// first showing, a page made and shown) most of it is not asked for again,
// and an idle program would hold it for its whole run.

namespace platform {

// Returns the free memory the C library holds to the system where the
// library can (glibc); elsewhere does nothing. Costs a walk over the free
// lists: call it after a burst, never on a timer of its own.
void ReleaseFreeHeap();

// Blocks of 128 KiB and more (decoded pictures, their scaled copies) are
// taken from the system on their own and given back as soon as they are
// freed, instead of the C library raising that bound after each such block
// is freed and then keeping them in its heap. Called once, at start.
void ReturnLargeBlocksAtOnce();

} // namespace platform
