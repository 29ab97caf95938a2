/*
 * Forwards the static volume calls to the current runtime's AudioSystem, so no listener instance
 * is involved and the value is kept per runtime.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"

namespace eng {

float AudioListener::Volume() {
  Runtime* rt = Runtime::Current();
  return rt ? AudioSystem::Of(*rt).ListenerVolume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
  Runtime* rt = Runtime::Current();
  if (!Check(rt != nullptr, "AudioListener: no runtime to set the volume of")) return;
  AudioSystem::Of(*rt).SetListenerVolume(volume);
}

}  // namespace eng
