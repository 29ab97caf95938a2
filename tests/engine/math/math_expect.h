#pragma once
// Near-equality checks for the maths tests, reporting the case that failed.

#include <gtest/gtest.h>

#include "engine/math/quaternion.h"
#include "engine/math/types.h"

namespace eng::testing {

template <glm::length_t L>
::testing::AssertionResult VecNear(glm::vec<L, float> a, glm::vec<L, float> b, float eps = 1e-4f) {
  for (glm::length_t i = 0; i < L; ++i) {
    if (!(std::fabs(a[i] - b[i]) <= eps)) {
      auto failure = ::testing::AssertionFailure();
      failure << "component " << i << ": got (";
      for (glm::length_t j = 0; j < L; ++j) failure << (j ? ", " : "") << a[j];
      failure << ") expected (";
      for (glm::length_t j = 0; j < L; ++j) failure << (j ? ", " : "") << b[j];
      return failure << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

// Same rotation: q and -q count as equal.
inline ::testing::AssertionResult QuatNear(Quat a, Quat b, float eps = 1e-4f) {
  if (Dot(a, b) < 0.0f) b = -b;
  return VecNear(Vec4(a.x, a.y, a.z, a.w), Vec4(b.x, b.y, b.z, b.w), eps);
}

}  // namespace eng::testing
