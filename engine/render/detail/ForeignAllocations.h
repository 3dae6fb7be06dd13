#pragma once
// fontconfig allocates memory at start-up that it never frees unless the whole library is shut
// down, which other users of it (the interface's text) may not want. That is not ours to fix, but
// the sanitizer build would fail every test that draws text. While one of these scopes is open,
// the leak checker ignores new allocations on this thread; keep the scopes around the library
// calls only, so our own leaks still show.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine::detail {

class ForeignAllocations {
  public:
#if defined(__SANITIZE_ADDRESS__)
    ForeignAllocations() {
        __lsan_disable();
    }
    ~ForeignAllocations() {
        __lsan_enable();
    }
#else
    ForeignAllocations() {}  // NOLINT: user-provided, so an unused scope draws no warning
#endif
    ForeignAllocations(const ForeignAllocations&) = delete;
    ForeignAllocations& operator=(const ForeignAllocations&) = delete;
};

}  // namespace engine::detail
