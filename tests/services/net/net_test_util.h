#pragma once
// Helpers of the network tests: a component to run routines on, and frames stepped until a
// condition holds or real time runs out (loopback transfers take real time).

#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/component.h"
#include "engine/testing/engine_test.h"

namespace net_test {

class RoutineHost : public eng::Component {
  ENG_COMPONENT(RoutineHost, eng::Component)
};

inline bool FramesUntil(eng::testing::EngineHarness& h, const std::function<bool()>& done, double seconds = 3) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done() && std::chrono::steady_clock::now() < give_up) {
    h.Frames(1);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return done();
}

}  // namespace net_test
