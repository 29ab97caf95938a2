#pragma once
// The orbit camera's authored data: scripted moves (FAnimationOption, and AnimationOption
// with its follow-up moves) and target presets (AnimationTargetOption). In content a move is
// an object of the members below; "curve" is an array of keys ([time, value] or [time,
// value, inTangent, outTangent]); "target" an object path; "uEvent" an array of
// {"target", "method"} bindings. The working ranges are recomputed at every start and not
// authored.

#include <string>
#include <tuple>
#include <vector>

#include "characters/cameras/camera_ranges.h"
#include "engine/anim/curve_keys.h"
#include "engine/core/object.h"
#include "engine/math/curve.h"
#include "engine/ui/ui_event_list.h"
#include "framework/data/reorderable_list.h"

struct FAnimationOption {
  std::string animationName;
  float duration = 0;   // seconds for the normalised time to go from 0 to 1
  float delay = 0;      // seconds before the first step
  eng::Curve curve;     // with keys: maps the normalised time
  eng::Ref<eng::Object> target;  // when set: the camera's target at every step
  bool openSmooth = false;
  float smoothFactor = 1;
  // Per end: the authored value is added to the camera's current one.
  RangeOfBool useDis;
  RangeOfFloats originDistance;
  RangeOfBool useHeight;
  RangeOfFloats originHeight;
  RangeOfBool useAngle;
  RangeOfFloats originAngle;
  RangeOfBool useOffset;
  DoubleVector originOffset;
  // Working ranges.
  RangeOfFloats distance;
  RangeOfFloats height;
  RangeOfFloats angle;
  DoubleVector offset;
  eng::EventList uEvent;  // run when DoAnimation starts this move (not as a follow-up)

  static auto OwnMembers() {
    using F = FAnimationOption;
    return std::make_tuple(
        RecordMember("animationName", &F::animationName), RecordMember("duration", &F::duration),
        RecordMember("delay", &F::delay), RecordMember("curve", &F::curve), RecordMember("target", &F::target),
        RecordMember("openSmooth", &F::openSmooth), RecordMember("smoothFactor", &F::smoothFactor),
        RecordMember("useDis", &F::useDis), RecordMember("originDistance", &F::originDistance),
        RecordMember("useHeight", &F::useHeight), RecordMember("originHeight", &F::originHeight),
        RecordMember("useAngle", &F::useAngle), RecordMember("originAngle", &F::originAngle),
        RecordMember("useOffset", &F::useOffset), RecordMember("originOffset", &F::originOffset),
        RecordMember("uEvent", &F::uEvent));
  }
  static auto RecordMembers() { return OwnMembers(); }
};

// A base record's members as members of a derived record.
template <class Derived, class Base, class F>
RecordMemberOf<Derived, F> RebaseMember(RecordMemberOf<Base, F> m) {
  return {m.name, static_cast<F Derived::*>(m.member)};
}
template <class Derived, class Tuple>
auto RebaseMembers(Tuple members) {
  return std::apply([](auto... m) { return std::make_tuple(RebaseMember<Derived>(m)...); }, members);
}

struct AnimationOption : FAnimationOption {
  std::vector<FAnimationOption> subList;  // follow-up moves, run in order when the move ends

  static auto RecordMembers() {
    return std::tuple_cat(RebaseMembers<AnimationOption>(FAnimationOption::OwnMembers()),
                          std::make_tuple(RecordMember("subList", &AnimationOption::subList)));
  }
};

struct AnimationTargetOption {
  std::string animationName;
  eng::Ref<eng::Object> target;
  bool watchMode = false;
  bool openSmooth = false;
  float smoothFactor = 1;
  // Each usingOrigin flag makes its value an increment of the camera's current one.
  bool usingOriginAngle = false;
  float angle = 0;
  bool usingOriginDistance = false;
  float distance = 0;
  bool usingOriginHeight = false;
  float height = 0;
  bool usingOriginOffset = false;
  eng::Vec3 targetOffset{0.0f};
  eng::EventList uEvent;

  static auto RecordMembers() {
    using T = AnimationTargetOption;
    return std::make_tuple(
        RecordMember("animationName", &T::animationName), RecordMember("target", &T::target),
        RecordMember("watchMode", &T::watchMode), RecordMember("openSmooth", &T::openSmooth),
        RecordMember("smoothFactor", &T::smoothFactor), RecordMember("usingOriginAngle", &T::usingOriginAngle),
        RecordMember("angle", &T::angle), RecordMember("usingOriginDistance", &T::usingOriginDistance),
        RecordMember("distance", &T::distance), RecordMember("usingOriginHeight", &T::usingOriginHeight),
        RecordMember("height", &T::height), RecordMember("usingOriginOffset", &T::usingOriginOffset),
        RecordMember("targetOffset", &T::targetOffset), RecordMember("uEvent", &T::uEvent));
  }
};

class RAnimationOption : public ReorderableList<AnimationOption> {};
class RAnimationTargetOption : public ReorderableList<AnimationTargetOption> {};
