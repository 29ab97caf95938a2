#pragma once
// ParabolaMove: flies its object, carrying copies of trail templates, along a bent path to
// a target point, bursts a particle there with a sound, fades the trails out and, once its
// first trail has destroyed itself, destroys or deactivates itself.
//
// Every frame the object looks at the target, leans away from the straight line about its
// own x axis by beginShootAngle scaled down by the share of the distance left, and moves
// forward, never past the target. It arrives within 0.1 of it.
//
// A flight never crawls: its speed is at least the launch distance over kLongestFlight
// seconds, so data that leaves the speed at 0 (a speed range of (0, 0)) still arrives and
// calls back, with a warning naming the object.

#include <vector>

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/res/asset_field.h"
#include "engine/res/template_asset.h"
#include "engine/sched/routine.h"
#include "framework/data/record_field.h"
#include "framework/timers/ed_callbacks.h"

// A whole-number range, both ends included.
struct RangeOfIntegers {
  int Minimum = 0;
  int Maximum = 0;

  static auto RecordMembers() {
    return std::make_tuple(RecordMember("Minimum", &RangeOfIntegers::Minimum),
                           RecordMember("Maximum", &RangeOfIntegers::Maximum));
  }
};

class ParabolaMove : public eng::Component {
  ENG_COMPONENT(ParabolaMove, eng::Component)
 public:
  static constexpr float kArriveDistance = 0.1f;
  static constexpr float kLongestFlight = 10.0f;  // seconds, straight-line
  static constexpr const char* kShootSound = "P006:005";
  static constexpr const char* kBoomSound = "P006:006";

  static void Describe(eng::TypeBuilder<ParabolaMove>& b);

  std::vector<eng::AssetRef<eng::TemplateAsset>> particleFly;  // trail templates; must not be empty
  eng::AssetRef<eng::TemplateAsset> particleBoom;
  float fadeTime = 1;  // fade-out time of each trail on arrival
  ED_Void overCall;    // raised on arrival, after the burst
  bool randomSpeed = true;
  RangeOfIntegers rangeSpeed;
  bool randomAngle = true;
  RangeOfIntegers rangeAngle;
  float moveSpeed = 10;       // world units per second
  float beginShootAngle = 5;  // largest bend, degrees
  bool randomInverse = true;
  bool autoDestroy = false;  // at the end destroy (true) or deactivate (false) this object
  bool playSound = true;
  bool fixAngle = false;  // keep the world rotation at identity after every step
  float distanceToTarget = 0;
  eng::Vec3 targetPosition{0.0f};
  bool isRunning = false;
  std::vector<eng::Ref<eng::Object>> tempPly;  // the trail copies of every shot, in order
  bool inverse = false;  // true bends the path downward in the object's own frame

  // Makes the trails and starts the flight to position, at once or after delayTime seconds
  // (on the fixed step). Without trail templates it logs an error and does nothing.
  void Shoot(eng::Vec3 position, float delayTime = 0);
  void StartShoot(eng::Vec3 position);
  // The speed the flight uses: moveSpeed, raised to the minimum for its distance.
  float FlightSpeed() const;

  eng::Routine Fly();

 private:
  bool Step();  // one frame of flight; true on arrival
  void FlyOver();
};
