/*
 * Publishes the clip table as The::sound; the latest Awake wins.
 */
#include "audio/Sound.h"

#include "core/The.h"

void Sound::Awake() {
    The::sound = this;
}
