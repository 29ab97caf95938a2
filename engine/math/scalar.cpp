/*
 * Provides clamping, interpolation, stepping, wrapping, rounding and damped motion on plain
 * numbers. The angle functions rest on DeltaAngle, which wraps through Repeat, and the
 * float-to-int roundings share one saturating cast. No state is kept here: SmoothDamp returns its
 * velocity through the reference, so a caller passes the same variable at each step.
 */
#include "engine/math/scalar.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace eng {
namespace {

// Casting a float outside the int range is undefined; saturate instead.
int SaturatingInt(float value) {
  if (std::isnan(value)) return 0;
  // The largest int has no exact float, so the test uses 2^31, the first value out of range; -2^31
  // itself fits and passes the next test.
  if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (value < -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

float Clamp(float value, float lo, float hi) { return value < lo ? lo : (value > hi ? hi : value); }
int Clamp(int value, int lo, int hi) { return value < lo ? lo : (value > hi ? hi : value); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // From 10 to 350, Repeat gives 340, which becomes -20.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // The goal is current + delta, not target, which may lie a turn away: 350 towards 10 with
  // maxDelta 5 aims for 370 and gives 355.
  return MoveTowards(current, current + delta, maxDelta);
}

float Repeat(float t, float length) {
  if (length == 0.0f) return 0.0f;
  // Using floor makes negative input wrap upwards: -30 with length 360 gives -30 + 360 = 330. The
  // clamp catches rounding at the ends.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // With length 3, t = 4 gives 3 - 1 = 2, already on the way back.
  return length - std::fabs(t - length);
}

bool Approximately(float a, float b) {
  float scale = std::max(std::fabs(a), std::fabs(b));
  // The comparison is strict, so the tiny second bound is what lets 0 equal 0.
  return std::fabs(b - a) < std::max(1e-6f * scale, 8.0f * std::numeric_limits<float>::denorm_min());
}

float Sign(float value) { return value > 0.0f ? 1.0f : (value < 0.0f ? -1.0f : 0.0f); }

float RoundHalfToEven(float value) {
  float lower = std::floor(value);
  float frac = value - lower;  // exact for floats
  if (frac < 0.5f) return lower;
  if (frac > 0.5f) return lower + 1.0f;
  // A tie keeps an even lower neighbour: 2.5 stays at 2, while 3.5 goes up to 4.
  return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

int RoundToInt(float value) { return SaturatingInt(RoundHalfToEven(value)); }
int FloorToInt(float value) { return SaturatingInt(std::floor(value)); }
int CeilToInt(float value) { return SaturatingInt(std::ceil(value)); }

std::int32_t FloatToIntBits(float value) { return std::bit_cast<std::int32_t>(value); }
float IntBitsToFloat(std::int32_t bits) { return std::bit_cast<float>(bits); }

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  // The usual polynomial approximation of a critically damped spring.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Approximates exp(-x), staying within 0..1 for any non-negative x.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float maxChange = maxSpeed * smoothTime;
  float change = Clamp(current - target, -maxChange, maxChange);
  float goal = target;
  // Limiting the gap to maxSpeed * smoothTime moves the working target closer; `goal` keeps the
  // real one for the overshoot test.
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // Never overshoot the goal.
  if ((goal - current > 0.0f) == (result > goal)) {
    result = goal;
    velocity = 0.0f;
  }
  return result;
}

}  // namespace eng
