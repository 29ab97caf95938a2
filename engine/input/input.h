#pragma once
// Touches, keys and the pointer of one runtime (a per-runtime service and frame system).
// Tests, the tiara program and the native layer inject input at any time; what is injected
// during a frame becomes visible in the next frame's input phase, where the consumers (the
// widget toolkit, the canvas layer) dispatch it.
//
// Touches: each finger takes at most one injected event per frame (press, move, release,
// cancel), so a press and a release injected together show as began in one frame and as
// ended in the next; nothing is coalesced or lost. A finger with nothing injected is
// stationary. Began shows in the first frame, ended or cancelled in the last, then the touch
// is gone. Touches are listed in the order their fingers went down: index 0 is the earliest
// finger still down. Keys follow the same rule: one press or release per key per frame.

#include <deque>
#include <map>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/math/types.h"

namespace eng {

class PhysicsRaycaster;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int id = 0;                // the finger
  Vec2 position{0.0f};       // pixels, origin bottom left
  Vec2 delta{0.0f};          // movement since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

namespace key {
inline constexpr int kEscape = 27;
inline constexpr int kBack = kEscape;  // the Android back key arrives as Escape
inline constexpr int kMenu = 319;
}  // namespace key

class Input;

// Fed during the input phase, once the frame's input is visible.
class InputConsumer {
 public:
  virtual ~InputConsumer() = default;
  virtual void ConsumeInput(Input& input) = 0;
};

class Input final : public FrameSystem {
 public:
  explicit Input(Runtime& rt);
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // --- this frame ---
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  // Logs an error and gives a default touch when the index is out of range.
  const Touch& GetTouch(int index) const;
  const std::vector<Touch>& Touches() const { return touches_; }
  const Touch* FindTouch(int id) const;
  bool GetKey(int code) const;      // held this frame
  bool GetKeyDown(int code) const;  // went down this frame
  bool GetKeyUp(int code) const;    // was released this frame
  // The first touch's position while a finger is down, else the last known pointer position.
  Vec2 PointerPosition() const { return pointer_; }

  // --- injection (visible from the next input phase) ---
  void PressTouch(int id, Vec2 position);
  void MoveTouch(int id, Vec2 position);
  void ReleaseTouch(int id);  // where the finger last was
  void ReleaseTouch(int id, Vec2 position);  // a move to `position`, then the release
  void CancelTouch(int id);
  void PressKey(int code);
  void ReleaseKey(int code);
  // Where the pointer is when no finger is down (a mouse standing still).
  void SetPointerPosition(Vec2 position);

  // --- helpers for tests and scenario commands: they only queue, frames show them ---
  // Press now, release one frame later.
  void Tap(Vec2 position, int id = 0);
  // Press at `from`, `steps` moves evenly to `to`, then release: steps + 2 frames.
  void Drag(Vec2 from, Vec2 to, int steps, int id = 0);
  void TapKey(int code);  // down in one frame, up in the next
  // True while injected events of any finger or key wait to be shown.
  bool HasPending() const;

  // Consumers run in ascending `order` (then in the order they were added).
  void AddConsumer(InputConsumer* consumer, int order);
  void RemoveConsumer(InputConsumer* consumer);

  // The 3D ray caster that event cameras use (the physics world installs itself); may be none.
  void SetPhysicsRaycaster(PhysicsRaycaster* raycaster) { raycaster_ = raycaster; }
  PhysicsRaycaster* GetPhysicsRaycaster() const { return raycaster_; }

  void DispatchInput() override;
  // Makes the injected input visible without consumers (the input phase calls it).
  void Advance();

 private:
  enum class EventKind { Press, Move, Release, Cancel };
  struct TouchEvent {
    EventKind kind;
    Vec2 position;
    std::uint64_t sequence;
  };
  struct Finger {
    std::deque<TouchEvent> queue;
    bool queued_down = false;  // whether the finger is down once the queue has run
  };
  struct KeyState {
    std::deque<bool> queue;  // true: press
    bool queued_down = false;
    bool held = false;
    bool down = false;
    bool up = false;
  };
  bool Queue(int id, EventKind kind, Vec2 position, const char* what);

  Runtime& rt_;
  std::vector<Touch> touches_;
  std::map<int, Finger> fingers_;
  std::map<int, KeyState> keys_;
  std::vector<std::pair<int, InputConsumer*>> consumers_;
  std::vector<std::pair<int, InputConsumer*>> dispatching_;  // the copy a dispatch walks
  std::uint64_t sequence_ = 0;
  Vec2 pointer_{0.0f};
  Vec2 pending_pointer_{0.0f};
  bool has_pending_pointer_ = false;
  PhysicsRaycaster* raycaster_ = nullptr;
};

}  // namespace eng
