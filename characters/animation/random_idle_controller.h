#pragma once
// RandomIdleController: the scene's inactivity timer. While it runs it adds the engine's
// fixed step (not the frame's duration) to its count on every frame; when the count reaches
// `intervalTime` it stops, plays `soundKey` and calls the trigger handlers. With the
// defaults and a 0.02 s fixed step that is 500 frames, whatever the frame rate.

#include <string>

#include "engine/core/component.h"
#include "engine/core/multicast.h"

class RandomIdleController : public eng::Component {
  ENG_COMPONENT(RandomIdleController, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<RandomIdleController>& b);

  eng::Multicast<> OnTrigger;
  float intervalTime = 10;  // counted seconds
  std::string soundKey;     // played when the interval is reached

  // Setting either value restarts the count from 0 and runs or stops the timer.
  bool isEnable() const { return isRun; }
  void setIsEnable(bool value);

 protected:
  void OnFrame() override;

 private:
  bool isRun = false;
  float currentTime = 0;
};
