#pragma once
// Link between clips and the open audio device: a clip going away frees its device buffer, if a
// device is open and holds one. Safe to call at any time, also after the device has closed.

#include <cstdint>

namespace engine::detail {

void ReleaseClipBuffer(uint64_t clipId);

}  // namespace engine::detail
