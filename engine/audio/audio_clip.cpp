/*
 * Validates a clip's figures and hands the new clip to the runtime's store, which owns it from
 * then on.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>
#include <memory>

#include "engine/core/check.h"
#include "engine/core/runtime.h"

namespace eng {

AudioClip* AudioClip::Create(Runtime& rt, std::string name, float length_seconds, int channels, int frequency) {
  // isfinite also turns away infinity; a length of 0 is allowed.
  if (!Check(std::isfinite(length_seconds) && length_seconds >= 0,
             "audio clip " + name + ": the length must be a number of seconds, 0 or more"))
    return nullptr;
  if (!Check(channels >= 1 && frequency >= 1, "audio clip " + name + ": channels and frequency must be 1 or more"))
    return nullptr;
  // make_unique cannot reach the private constructor.
  auto clip = std::unique_ptr<AudioClip>(new AudioClip(std::move(name), length_seconds, channels, frequency));
  return static_cast<AudioClip*>(rt.Store().Insert(std::move(clip)));
}

}  // namespace eng
