#pragma once
// The effects services of one runtime: the record of particle plays, the collision query
// that simulated particles ask (physics supplies it), the video files the headless player
// knows, and the way object pools copy their templates (the resources module supplies it).

#include <functional>
#include <optional>

#include "engine/fx/fx_recorder.h"
#include "engine/fx/video_library.h"
#include "engine/math/types.h"

namespace eng {

class Object;
class Runtime;

struct SegmentHit {
  Object* object = nullptr;  // the hit collider's object
  Vec3 point{0, 0, 0};
};

// The first collider on `layer_mask` that the segment from `from` to `to` meets, if any.
using SegmentCast = std::function<std::optional<SegmentHit>(Vec3 from, Vec3 to, unsigned layer_mask)>;

// A copy of `original` (hooks run as for any template copy) under `parent`, or nullptr.
using TemplateCloner = std::function<Object*(Object& original, Object* parent)>;

class FxSystem {
 public:
  explicit FxSystem(Runtime& rt) : rt_(rt) {}
  FxSystem(const FxSystem&) = delete;
  FxSystem& operator=(const FxSystem&) = delete;

  // The runtime's effects services, made on first use.
  static FxSystem& Of(Runtime& rt);

  FxRecorder& Recorder() { return recorder_; }
  // Records `event` for `object` at this frame and game time.
  void Record(FxEvent event, const Object& object);

  // Empty until physics plugs in: particles then fly through everything.
  const SegmentCast& Collisions() const { return collisions_; }
  void SetCollisions(SegmentCast cast) { collisions_ = std::move(cast); }

  VideoLibrary& Videos() { return videos_; }

  // The copier pools use when they were given none.
  const TemplateCloner& Cloner() const { return cloner_; }
  void SetCloner(TemplateCloner cloner) { cloner_ = std::move(cloner); }

 private:
  Runtime& rt_;
  FxRecorder recorder_;
  SegmentCast collisions_;
  VideoLibrary videos_;
  TemplateCloner cloner_;
};

}  // namespace eng
