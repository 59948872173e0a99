#pragma once

namespace engine {

// How the C library's allocator serves the few large blocks (decoded
// pictures, the GL's texture copies) beside many small ones.
class AllocatorTuning {
public:
    // Blocks of a quarter megabyte or more get pages of their own, given back
    // when freed. By default glibc raises that bound past each large block
    // that is freed, so the next pictures come from the heap and their pages
    // stay with the process after them. Call once, at start, before threads.
    static void returnLargeBlocksWhenFreed();
};

} // namespace engine
