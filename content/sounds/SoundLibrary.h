#pragma once
// The game's own sounds, synthesised in code: every clip of the sound table, made once per process
// and shared by every load of the scene.

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

class Sound;

namespace content::sounds {

struct NamedClip {
    std::string name;  // the table field, with "_N" for entry N of a list ("flips_2")
    engine::AudioClipPtr clip;
    bool loops = false;  // made to repeat without a seam
};

// Starts making them on another thread and returns at once: a launch calls it early, so the first
// scene load finds them made or nearly so. They are read from the data folder's cache file when it
// holds this build's sounds, else synthesised and written there for the next launch (SoundCache.h).
// Only the first call of a process picks the folder; GameClips() without it makes them uncached.
void StartMakingGameClips();
// All of them, in table order; waits for them when they are still being made (see
// bench/AudioBench.cpp).
const std::vector<NamedClip>& GameClips();
// The table's clip names in the order GameClips() gives them, without making any.
std::vector<std::string> GameClipNames();
// Synthesises every clip afresh: the work GameClips() does once, for measuring it.
std::vector<NamedClip> SynthesiseGameClips();
// Puts every clip into its field of the table.
void FillSoundTable(Sound& sound);
// The scene's "Sound" object, its table filled; it registers itself as The::sound when it wakes.
Sound* CreateSoundObject();

}  // namespace content::sounds
