#pragma once
// The audio system if it exists, without creating it: for destructors, which may run at shutdown.

namespace engine {
class AudioSystem;
namespace detail {
AudioSystem* LiveAudioSystem();
}
}  // namespace engine
