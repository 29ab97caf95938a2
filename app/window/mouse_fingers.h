#pragma once
// The mouse as fingers on the phone's screen: the left button is the first finger; with the
// two-finger modifier held, a second finger mirrors it through the screen's centre, so a
// drag away from or towards the centre pinches and a circle round it turns.
//
// The game takes one event a finger a frame, and a mouse sends many moves in one: moves are
// kept and only the last one of a frame goes to the game (Flush), so a drag never lags behind.

#include <optional>

#include "engine/math/types.h"

namespace tiara {

class InputQueue;

class MouseFingers {
 public:
  MouseFingers(InputQueue& input, eng::Vec2 screen_size) : input_(input), screen_(screen_size) {}

  void Press(eng::Vec2 at, bool two_fingers);
  void Move(eng::Vec2 to);  // nothing while no button is held
  void Release(eng::Vec2 at);
  void Cancel();  // the window lost the mouse while a button was held
  // Hands the frame's last move to the game; called once the window's events are handled.
  void Flush();
  bool Held() const { return held_; }

  static constexpr int kFirst = 0;
  static constexpr int kSecond = 1;

 private:
  eng::Vec2 Mirror(eng::Vec2 p) const { return screen_ - p; }

  InputQueue& input_;
  eng::Vec2 screen_;
  eng::Vec2 sent_{0.0f};               // where the game was last told the finger is
  std::optional<eng::Vec2> pending_;   // a move not handed over yet
  bool held_ = false;
  bool two_ = false;
};

}  // namespace tiara
