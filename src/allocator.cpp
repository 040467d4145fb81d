// Built into the programs that link mimalloc as their allocator (see the
// top CMakeLists.txt), before main runs.
#include <mimalloc.h>

namespace {
// mimalloc keeps freed pages for a while in case they are wanted again.
// The drawn game frees GL buffers and decoded pictures in bursts, and kept
// pages made it about 6 MB larger than with glibc's allocator; returned at
// once, it is smaller.
struct Options {
  Options() {
    mi_option_set(mi_option_decommit_delay, 0);
    mi_option_set(mi_option_segment_decommit_delay, 0);
  }
} options;
}  // namespace
