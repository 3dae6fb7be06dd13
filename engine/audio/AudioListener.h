#pragma once
// The ears of the scene: put one on the main camera. Sources are heard relative to the first active
// and enabled listener; with none, the listener stands at the origin facing +z.

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {

class AudioListener : public Component {
  public:
    AudioListener();
    ~AudioListener() override;

    // The listener sources are heard by, or none.
    static AudioListener* main();
    // Master volume of everything heard, 0..1.
    static float volume() { return volume_; }
    static void setVolume(float v);

  private:
    static inline float volume_ = 1.0f;
};

}  // namespace engine
