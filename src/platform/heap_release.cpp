#include "platform/heap_release.h"

#include <cstdlib> // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void ReleaseFreeHeap()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void ReturnLargeBlocksAtOnce()
{
#if defined(__GLIBC__)
    // A fixed bound also ends the C library's own raising of it.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

} // namespace platform
