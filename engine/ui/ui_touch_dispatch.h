#pragma once
// Touch dispatch of the widget toolkit. Each frame, every touch is cast through the event
// cameras (descending camera depth; the first camera whose ray hits something takes it):
// on a UI camera the collider whose widget draws highest wins (panel depth, then widget
// depth; then the nearest, then the one drawn later), on a 3D event camera the nearest
// physics hit. The toolkit then sends messages by name to the objects of the touch's record:
//   press: "OnPress"(true); past the drag threshold "OnDragStart"(), then "OnDrag"(delta in
//   pixels) each frame the finger moves; "OnDragOver"(dragged) / "OnDragOut"(dragged) to the
//   objects a drag enters and leaves; on release "OnDragEnd"() (after a drag), "OnPress"
//   (false), and "OnClick"() when the finger lifts over the pressed object without a drag,
//   followed by "OnDoubleClick"() when that object was clicked within the double-click
//   time; "OnSelect"(bool) when a press moves the selection.
// Drag and release messages go to the record's dragged and pressed objects, so clearing
// them (with the drag-started flag) keeps every further drag and release of that touch
// from reaching any object.

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/math/ray.h"

namespace eng {

class UiCamera;
class UiSystem;

// The id of no touch.
inline constexpr int kNoTouchId = std::numeric_limits<int>::min();

// What the toolkit knows of one finger while it is down. Game code may rewrite it while
// one of its messages is delivered.
struct TouchRecord {
  int id = kNoTouchId;
  Vec2 pos{0.0f};          // pixels
  Vec2 delta{0.0f};        // movement since the previous message of this touch
  Vec2 total_delta{0.0f};  // movement since the press
  bool touch_began = false;    // this is the frame of the press
  bool press_started = false;
  bool drag_started = false;
  Ref<Object> pressed;  // receives the release and the click
  Ref<Object> dragged;  // receives the drag messages
  Ref<Object> current;  // under the finger now
  Ref<Object> last;     // under the finger at the previous hover change
  Ref<UiCamera> camera; // the event camera that took the press
  float press_time = 0.0f;  // real time of the press

  // Clears what would receive this touch: no further drag or release reaches any object.
  void RemoveFocus();

 private:
  friend class TouchDispatcher;
  Vec2 unsent_{0.0f};  // movement not yet reported by a message
};

struct UiHit {
  Object* object = nullptr;
  Vec3 point{0.0f};
  float distance = 0.0f;
  UiCamera* camera = nullptr;
};

class TouchDispatcher : public InputConsumer {
 public:
  explicit TouchDispatcher(UiSystem& ui);
  ~TouchDispatcher() override;
  TouchDispatcher(const TouchDispatcher&) = delete;
  TouchDispatcher& operator=(const TouchDispatcher&) = delete;

  // The record of the touch being delivered, or of the touch whose id game code set; none
  // outside delivery.
  TouchRecord* CurrentTouch();
  int CurrentTouchId() const { return current_id_; }
  void SetCurrentTouchId(int id) { current_id_ = id; }
  // The event camera of the touch being delivered; none outside delivery.
  UiCamera* CurrentCamera() const;
  // The record of a finger that is down; none otherwise.
  TouchRecord* GetTouch(int id);
  const std::map<int, TouchRecord>& Records() const { return records_; }
  // The object that receives OnSelect; none when nothing is selected.
  Object* Selected() const { return selected_.Get(); }

  // What a touch at `screen` would press, through every event camera in order.
  std::optional<UiHit> Raycast(Vec2 screen);
  // Through one event camera only.
  std::optional<UiHit> Raycast(UiCamera& camera, Vec2 screen);

  void ConsumeInput(Input& input) override;

 private:
  void Process(const Touch& touch);
  void Began(const Touch& touch, TouchRecord& rec);
  void Moved(const Touch& touch, TouchRecord& rec);
  void Ended(const Touch& touch, TouchRecord& rec);
  void Hover(TouchRecord& rec, const std::optional<UiHit>& hit);
  void Select(Object* object);
  void Send(const Ref<Object>& to, const char* message, const Value& arg = {});
  std::optional<UiHit> CastUi(UiCamera& cam, const Ray& ray, float max_distance, unsigned mask);

  // What one UI cast works out for the colliders' parents, kept from cast to cast so its
  // storage is reused; an entry holds only for the cast that made it.
  struct CastScratch;

  UiSystem& ui_;
  std::unique_ptr<CastScratch> scratch_;
  std::map<int, TouchRecord> records_;
  std::vector<UiCamera*> raycast_cameras_;  // storage for Raycast
  std::vector<Touch> touches_;  // the frame's touches, as they were when its dispatch began
  int current_id_ = kNoTouchId;
  int single_touch_ = kNoTouchId;  // the one finger followed while multi-touch is off
  Ref<UiCamera> current_camera_;
  Ref<Object> selected_;
  Ref<Object> last_click_;
  float last_click_time_ = 0.0f;
};

}  // namespace eng
