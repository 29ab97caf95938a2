#pragma once
// Audio clips by resource path: the clip record of the content ("Audio/titlesound" is
// "Audio/titlesound.audio.json") made into the audio model's clip once, named by its path,
// and kept for the run.

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/runtime.h"

// The clip, or nullptr when there is no clip record at that path.
eng::AudioClip* LoadAudioClip(eng::Runtime& rt, const std::string& path);
