#pragma once
// The small value records of the orbit camera: a clamped value, float and flag ranges, and
// a range of vectors. In content each is an object of its members.

#include <tuple>

#include "engine/math/types.h"
#include "framework/data/record_field.h"

struct ValueOfFloats {
  float Minimum = 0;
  float Maximum = 0;
  float Value = 0;

  static auto RecordMembers() {
    return std::make_tuple(RecordMember("Minimum", &ValueOfFloats::Minimum),
                           RecordMember("Maximum", &ValueOfFloats::Maximum),
                           RecordMember("Value", &ValueOfFloats::Value));
  }
};

struct RangeOfFloats {
  float Minimum = 0;
  float Maximum = 0;

  static auto RecordMembers() {
    return std::make_tuple(RecordMember("Minimum", &RangeOfFloats::Minimum),
                           RecordMember("Maximum", &RangeOfFloats::Maximum));
  }
};

// One flag per end of a range.
struct RangeOfBool {
  bool Minimum = false;
  bool Maximum = false;

  static auto RecordMembers() {
    return std::make_tuple(RecordMember("Minimum", &RangeOfBool::Minimum),
                           RecordMember("Maximum", &RangeOfBool::Maximum));
  }
};

struct DoubleVector {
  eng::Vec3 Minimum{0.0f};
  eng::Vec3 Maximum{0.0f};

  static auto RecordMembers() {
    return std::make_tuple(RecordMember("Minimum", &DoubleVector::Minimum),
                           RecordMember("Maximum", &DoubleVector::Maximum));
  }
};
