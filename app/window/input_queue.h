#pragma once
// Fingers and keys on their way from the window's thread to the game's: the window queues
// what the mouse and keyboard did, and the game's thread hands it to the engine's input
// before its next frame.

#include <mutex>
#include <vector>

#include "engine/math/types.h"

namespace eng {
class Input;
}

namespace tiara {

class InputQueue {
 public:
  void PressTouch(int id, eng::Vec2 at) { Push({Kind::Press, id, at}); }
  void MoveTouch(int id, eng::Vec2 to) { Push({Kind::Move, id, to}); }
  void ReleaseTouch(int id) { Push({Kind::Release, id, {}}); }  // where the finger last was
  void CancelTouch(int id) { Push({Kind::Cancel, id, {}}); }
  void PressKey(int code) { Push({Kind::KeyDown, code, {}}); }
  void ReleaseKey(int code) { Push({Kind::KeyUp, code, {}}); }

  // Everything queued so far, in order, into the game's input (visible at its next frame).
  void Drain(eng::Input& input);

 private:
  enum class Kind { Press, Move, Release, Cancel, KeyDown, KeyUp };
  struct Action {
    Kind kind;
    int id;  // the finger, or the key's code
    eng::Vec2 at;
  };
  void Push(const Action& action);

  std::mutex mutex_;
  std::vector<Action> actions_;
  std::vector<Action> draining_;  // kept, so a steady drain allocates nothing
};

}  // namespace tiara
