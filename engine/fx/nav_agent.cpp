/*
 * Walks an object straight across a flat floor, one step per frame. Setting a destination fits the
 * target to the floor and marks a path as present and pending; the next step clears the pending
 * mark, then picks a speed, moves the object and turns it. Between steps only the length of the
 * velocity matters, since the direction is worked out afresh. Disabling the component drops the
 * path.
 */
#include "engine/fx/nav_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/check.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace eng {
namespace {
constexpr float kArrivalSlack = 1e-4f;

float FloorDistance(Vec3 a, Vec3 b) { return std::hypot(b.x - a.x, b.z - a.z); }
}  // namespace

void NavAgent::Describe(TypeBuilder<NavAgent>& b) {
  b.Field("speed", &NavAgent::speed_)
      .Field("angularSpeed", &NavAgent::angular_speed_)
      .Field("acceleration", &NavAgent::acceleration_)
      .Field("stoppingDistance", &NavAgent::stopping_distance_)
      .Field("autoBraking", &NavAgent::auto_braking_)
      .Field("fixedHeight", &NavAgent::floor_fixed_height_)
      .Field("floorHeight", &NavAgent::floor_height_)
      .Field("bounded", &NavAgent::floor_bounded_)
      .Field("floorMin", &NavAgent::floor_min_)
      .Field("floorMax", &NavAgent::floor_max_);
}

NavFloor NavAgent::Floor() const {
  return NavFloor{floor_fixed_height_, floor_height_, floor_bounded_, floor_min_, floor_max_};
}

void NavAgent::SetFloor(const NavFloor& floor) {
  floor_fixed_height_ = floor.fixed_height;
  floor_height_ = floor.height;
  floor_bounded_ = floor.bounded;
  // Sorted per axis, so a caller may give any two opposite corners.
  floor_min_ = glm::min(floor.min, floor.max);
  floor_max_ = glm::max(floor.min, floor.max);
}

bool NavAgent::SetDestination(Vec3 target) {
  if (!Check(IsActiveAndEnabled(), "NavAgent on " + GetName() + ": SetDestination needs an active and enabled agent"))
    return false;
  if (floor_bounded_) {
    // Content can set the bounds without SetFloor, so they are ordered again here; std::clamp is
    // undefined when low exceeds high. The y of these 2D bounds is the floor's z.
    target.x = std::clamp(target.x, std::min(floor_min_.x, floor_max_.x), std::max(floor_min_.x, floor_max_.x));
    target.z = std::clamp(target.z, std::min(floor_min_.y, floor_max_.y), std::max(floor_min_.y, floor_max_.y));
  }
  target.y = floor_fixed_height_ ? floor_height_ : GetTransform().Position().y;
  destination_ = target;
  has_path_ = true;
  pending_ = true;
  return true;
}

float NavAgent::RemainingDistance() const {
  return has_path_ ? FloorDistance(GetTransform().Position(), destination_) : 0.0f;
}

void NavAgent::SetStopped(bool stopped) {
  stopped_ = stopped;
  // The path stays, so a released agent walks on, building up speed from zero.
  if (stopped) velocity_ = Vec3(0);
}

void NavAgent::Stop() {
  has_path_ = pending_ = false;
  velocity_ = Vec3(0);
}

void NavAgent::Turn(Vec3 direction, float dt) {
  if (angular_speed_ <= 0) return;
  Transform& t = GetTransform();
  Vec3 forward = t.Forward();
  float current = glm::degrees(std::atan2(forward.x, forward.z));
  float wanted = glm::degrees(std::atan2(direction.x, direction.z));
  // From 170 to -170 degrees the raw difference is -340, which becomes 20.
  float delta = std::remainder(wanted - current, 360.0f);  // the short way, in [-180, 180]
  float most = angular_speed_ * dt;
  float yaw = current + std::clamp(delta, -most, most);
  // Built from yaw alone, so any pitch or roll the object had is lost.
  t.SetRotation(glm::angleAxis(glm::radians(yaw), Vec3(0, 1, 0)));
}

void NavAgent::Step(float dt) {
  if (dt <= 0 || !has_path_) return;
  // Cleared before the stopped test, so a stopped agent's path does not stay pending.
  pending_ = false;
  if (stopped_) return;
  Transform& t = GetTransform();
  Vec3 position = t.Position();
  position.y = destination_.y;  // on the floor
  Vec3 to = destination_ - position;
  to.y = 0;
  float distance = std::hypot(to.x, to.z);
  float to_stop = distance - std::max(stopping_distance_, 0.0f);
  // The slack absorbs rounding near the goal. Past this test the distance is above zero, so the
  // division below is valid.
  if (to_stop <= kArrivalSlack) {
    velocity_ = Vec3(0);
    t.SetPosition(position);
    return;
  }
  Vec3 direction = to / distance;
  float wanted = std::max(speed_, 0.0f);
  // The highest speed from which this deceleration can still stop in the distance left, v =
  // sqrt(2ad). With acceleration 8 and 0.25 left, that is 2.
  if (auto_braking_) wanted = std::min(wanted, std::sqrt(2.0f * std::max(acceleration_, 0.0f) * to_stop));
  float current = glm::length(velocity_);
  // Acceleration limits only the gain in speed; a lower wanted speed applies at once.
  float speed = std::min(wanted, current + std::max(acceleration_, 0.0f) * dt);
  // Capped at the destination, so a long frame cannot carry the agent beyond it.
  float step = std::min(speed * dt, distance);
  position += direction * step;
  t.SetPosition(position);
  velocity_ = step >= to_stop - kArrivalSlack ? Vec3(0) : direction * speed;
  if (step > 0) Turn(direction, dt);
}

void NavAgent::OnDisable() { Stop(); }

void NavAgent::OnFrame() { Step(GetRuntime().GetClock().DeltaTime()); }

}  // namespace eng
