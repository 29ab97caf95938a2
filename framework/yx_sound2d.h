#pragma once
// The framework's sound player on the library object: only the stored mute flag that the
// native bridge reads is declared here; the sound-player work completes this class (music,
// effects, the listener, the Mute setter and its event) in this same file.

#include "engine/core/component.h"

class YxSound2D : public eng::Component {
  ENG_COMPONENT(YxSound2D, eng::Component)

 public:
  static constexpr const char* kMuteKey = "isSound2DMute";

  // The stored mute flag: the preferences value "isSound2DMute" is 1. False when the run has
  // no preferences store.
  static bool Mute();
};
