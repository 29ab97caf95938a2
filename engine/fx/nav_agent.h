#pragma once
// The navigation agent: walks its own object in a straight line over a flat walkable
// floor to a destination, on game time in the per-frame hook. It speeds up by at most
// `acceleration` a second to `speed`, brakes so as to come to rest at the stopping
// distance (auto braking), turns about the vertical axis towards where it goes at
// `angular speed` degrees a second, and stands still once it is within the stopping
// distance (arrived; the path is kept).
//
// The floor is a horizontal plane: at a fixed height, or at the object's own height when
// the destination is set; optionally bounded by a rectangle on x and z, which keeps
// destinations inside it. Distances are measured on the floor.

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace eng {

struct NavFloor {
  bool fixed_height = false;
  float height = 0;
  bool bounded = false;
  Vec2 min{0, 0};  // x, z
  Vec2 max{0, 0};
};

class NavAgent : public Component {
  ENG_COMPONENT(NavAgent, Component)
 public:
  static void Describe(TypeBuilder<NavAgent>& b);

  float Speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  float AngularSpeed() const { return angular_speed_; }
  void SetAngularSpeed(float degrees_per_second) { angular_speed_ = degrees_per_second; }
  float Acceleration() const { return acceleration_; }
  void SetAcceleration(float acceleration) { acceleration_ = acceleration; }
  float StoppingDistance() const { return stopping_distance_; }
  void SetStoppingDistance(float distance) { stopping_distance_ = distance; }
  bool AutoBraking() const { return auto_braking_; }
  void SetAutoBraking(bool braking) { auto_braking_ = braking; }
  NavFloor Floor() const;
  void SetFloor(const NavFloor& floor);

  // Walks to the floor point under `target` (inside the bounds). False, with an error,
  // while the agent is not active and enabled.
  bool SetDestination(Vec3 target);
  // The last destination, on the floor.
  Vec3 Destination() const { return destination_; }
  bool HasPath() const { return has_path_; }
  // True from SetDestination until the agent's next step.
  bool PathPending() const { return pending_; }
  // The distance left on the floor; 0 without a path.
  float RemainingDistance() const;
  bool Arrived() const { return has_path_ && !pending_ && RemainingDistance() <= stopping_distance_; }
  Vec3 Velocity() const { return velocity_; }
  // A stopped agent keeps its path and stands still until it is let go again.
  bool IsStopped() const { return stopped_; }
  void SetStopped(bool stopped);
  // Stands still at once and forgets the path (a new destination walks again).
  void Stop();

  // Advances by `dt` game seconds.
  void Step(float dt);

 protected:
  void OnDisable() override;
  void OnFrame() override;

 private:
  void Turn(Vec3 direction, float dt);

  float speed_ = 3.5f;
  float angular_speed_ = 120;
  float acceleration_ = 8;
  float stopping_distance_ = 0;
  bool auto_braking_ = true;
  // The floor, kept as separate fields so content sets each.
  bool floor_fixed_height_ = false;
  float floor_height_ = 0;
  bool floor_bounded_ = false;
  Vec2 floor_min_{0, 0};
  Vec2 floor_max_{0, 0};

  Vec3 destination_{0, 0, 0};
  Vec3 velocity_{0, 0, 0};
  bool has_path_ = false;
  bool pending_ = false;
  bool stopped_ = false;
};

}  // namespace eng
