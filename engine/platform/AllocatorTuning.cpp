#include "engine/platform/AllocatorTuning.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace engine {

void AllocatorTuning::returnLargeBlocksWhenFreed()
{
#if defined(M_MMAP_THRESHOLD)
    constexpr int kLargeBlock = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
#endif
}

} // namespace engine
