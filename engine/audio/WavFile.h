#pragma once
// RIFF/WAVE files: what designers audition and what sounds may be shipped as.

#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class WavFile {
  public:
    // 16-bit PCM. Returns false, with a log line, when the file cannot be written whole.
    static bool Write(const AudioClip& clip, const std::string& path);
    // Reads 16-bit PCM or 32-bit float, mono or stereo. A damaged, truncated or unsupported file logs
    // why and gives none.
    static AudioClipPtr Read(const std::string& path);
    static AudioClipPtr Parse(const std::string& bytes, const std::string& name);
};

}  // namespace engine
