#pragma once
// Keeps its object at one side (or corner, or the centre) of what a UI camera shows,
// moved by a pixel offset: the nine "Screen_" + side objects under "UI Root" carry one.
// It places itself when enabled and in every layout pass (only once per enable with
// `run_only_once`); its distance from the camera is kept.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/camera.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_enums.h"

namespace eng {

class UiAnchor;

// The work a layout pass shares between its anchors: the UI cameras, each camera's
// screen-to-world map, and parents' matrices (dropped when an anchor moves an ancestor).
class AnchorPass {
 public:
  struct Carried;
  // `carried`, when given, carries camera maps from one pass to the next (a map is used again
  // while its camera's pose serial is the one it was made at) and
  // lends the pass its storage, which grows once instead of every frame.
  explicit AnchorPass(Runtime& rt, Carried* carried = nullptr);
  ~AnchorPass();
  AnchorPass(const AnchorPass&) = delete;
  AnchorPass& operator=(const AnchorPass&) = delete;
  // Places the anchor's object; false when no camera shows it.
  bool Place(UiAnchor& anchor);

  struct CameraMap {
    std::uint64_t serial = 0;  // the camera's pose serial: the same serial, the same map
    Vec2 screen_min{0.0f}, screen_size{0.0f};
    bool affine = false;  // orthographic: screen and depth map linearly to the world
    Vec3 origin{0.0f}, per_x{0.0f}, per_y{0.0f}, per_depth{0.0f};
    Vec4 depth_row{0.0f};  // the view matrix's z row: depth = dot(row, (p, 1))
  };
  struct KeptMap {
    Camera* camera;
    std::uint64_t pass;  // the last pass that asked for it
    CameraMap map;
  };
  struct ParentMatrices {
    Mat4 to_world;
    Mat4 to_local;
  };
  struct StampedMatrices {
    std::uint64_t pass = 0;  // the pass that worked them out; 0: stale
    ParentMatrices matrices{};
  };
  struct Carried {
    Carried();  // out of line, so that a pass may hold one in an optional
    std::vector<KeptMap> maps;  // of the cameras the last pass asked for
    std::vector<UiCamera::Listed> cameras;  // storage only: each pass lists them afresh
    // Parents' matrices, worked out only for anchors that are placed. Only a pass's own stamps
    // are read (an earlier pass's parent may be gone); the entries stay from pass to pass, so
    // the same parents allocate nothing.
    std::unordered_map<Object*, StampedMatrices> parents;
    std::uint64_t passes = 0;
  };
  // What an anchor was last placed from by a pass with carried storage, when that placement
  // came out where it started. Placing again from the same bits gives the same bits, so while
  // the camera map, the offsets and side, and the change stamps of the object and of each of
  // its ancestors are as they were, the anchor is where a placement would put it. A stamp
  // changes with the transform's local values and with its parent, so the stamps, read
  // nearest first, also tell that each ancestor is the object it was.
  struct Placement {
    std::uint64_t map = 0;  // the camera map's serial; 0: not settled
    AnchorSide side = AnchorSide::Center;
    Vec2 pixel_offset{0.0f}, relative_offset{0.0f};
    std::vector<std::uint64_t> stamps;  // the object's, then each ancestor's (storage kept)
  };

 private:
  // The lookups below are asked for by every anchor of a pass and answered from what the pass
  // found before nearly always: that answer is kept apart from the work of finding one.
  Camera* CameraFor(const UiAnchor& anchor);
  Camera* FindLayerCamera(unsigned layer);
  // Valid until the next call.
  const CameraMap& MapOf(Camera* cam) {
    if (cam == last_camera_) return *last_map_;
    return FindMap(cam);
  }
  const CameraMap& FindMap(Camera* cam);
  static CameraMap MakeMap(Camera& cam, std::uint64_t serial);
  // Place's work once the anchor is not settled.
  bool PlaceWith(UiAnchor& anchor, Camera& cam, const CameraMap& m, bool remember);
  const StampedMatrices& MatricesOf(Object* parent) {
    if (parent == last_parent_ && last_matrices_->pass == pass_) return *last_matrices_;
    return WorkOutMatrices(parent);
  }
  const StampedMatrices& WorkOutMatrices(Object* parent);
  void Moved(Object* object);
  static bool Settled(const UiAnchor& anchor, std::uint64_t map);
  static void Remember(UiAnchor& anchor, std::uint64_t map);

  std::optional<Carried> own_;  // a pass on its own keeps nothing
  Carried& carried_;
  bool carries_;  // placements are remembered only with carried storage: a pass on its own keeps no map
  std::uint64_t pass_;
  // The camera found for each layer so far in this pass (anchors without their own camera).
  std::array<Camera*, 32> layer_cameras_;  // read only once its bit below is set
  std::uint32_t layers_looked_up_ = 0;
  // The parent asked for last (siblings come one after another) and its entry; the map's
  // entries stay where they are until the pass ends.
  Object* last_parent_ = nullptr;
  StampedMatrices* last_matrices_ = nullptr;
  // The camera asked for last and its map (anchors mostly share one camera).
  Camera* last_camera_ = nullptr;
  const CameraMap* last_map_ = nullptr;
  std::size_t maps_used_ = 0;  // of carried maps, how many this pass asked for
  bool worked_out_ = false;  // whether this pass worked out any parent's matrices
};

class UiAnchor : public Component {
  ENG_COMPONENT(UiAnchor, Component)
 public:
  static void Describe(TypeBuilder<UiAnchor>& b);

  AnchorSide side = AnchorSide::Center;
  Vec2 pixel_offset{0.0f};     // pixels, added on screen
  Vec2 relative_offset{0.0f};  // fractions of the camera's view, added on screen
  bool run_only_once = false;
  // The camera to follow; none: the UI camera that shows the object's layer.
  Ref<Camera> ui_camera;

  Vec2 PixelOffset() const { return pixel_offset; }
  void SetPixelOffset(Vec2 offset) { pixel_offset = offset; }
  // The pivot a widget docked here would use.
  Pivot MatchingPivot() const { return PivotOfSide(side); }

  // Places the object now; false when no camera shows it.
  bool Apply();
  // The layout pass's call: applies unless a run-once anchor has applied since its enable.
  void LayoutStep(AnchorPass& pass);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnchorPass;
  bool applied_ = false;
  AnchorPass::Placement placed_;
};

}  // namespace eng
