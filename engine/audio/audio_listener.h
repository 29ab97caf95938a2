#pragma once
// The ear of the scene. Only one is expected; the global volume belongs to the runtime's
// audio model and applies whether a listener is there or not.

#include "engine/core/component.h"

namespace eng {

class AudioListener : public Component {
  ENG_COMPONENT(AudioListener, Component)
 public:
  // The global listener volume of the current runtime (1 when there is no runtime).
  static float Volume();
  // Logs an error when there is no runtime.
  static void SetVolume(float volume);
};

}  // namespace eng
