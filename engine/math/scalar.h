#pragma once
// Scalar helpers in single precision. Angles are in degrees.

#include <cstdint>
#include <limits>

namespace eng {

inline constexpr float kMaxFloat = std::numeric_limits<float>::max();
// The most negative finite float: the seed of an empty running maximum.
inline constexpr float kLowestFloat = std::numeric_limits<float>::lowest();

float Clamp(float value, float lo, float hi);
int Clamp(int value, int lo, int hi);
float Clamp01(float value);

// Lerp clamps t to 0..1; LerpUnclamped extrapolates.
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Where value lies between a and b, clamped to 0..1; 0 when a == b.
float InverseLerp(float a, float b, float value);

// The short way from `current` to `target`, in (-180, 180].
float DeltaAngle(float current, float target);
// a + DeltaAngle(a, b) * clamp01(t); not wrapped, so t = 0 gives a exactly (350 -> 10 passes 360).
float LerpAngle(float a, float b, float t);

// Steps towards target by at most maxDelta, never past it.
float MoveTowards(float current, float target, float maxDelta);
// MoveTowards the short way round; lands on target (not a wrapped copy) when close enough.
float MoveTowardsAngle(float current, float target, float maxDelta);

// t wrapped into [0, length).
float Repeat(float t, float length);
// t bounced between 0 and length.
float PingPong(float t, float length);

// Equal up to float rounding: a relative tolerance of about one part in a million.
bool Approximately(float a, float b);
// -1, 0 or +1 (zero gives 0).
float Sign(float value);

// Halves go to the even neighbour: 0.5 -> 0, 1.5 -> 2, -2.5 -> -2.
float RoundHalfToEven(float value);
// RoundHalfToEven as an int, saturating outside the int range; NaN gives 0.
int RoundToInt(float value);
int FloorToInt(float value);
int CeilToInt(float value);

std::int32_t FloatToIntBits(float value);
float IntBitsToFloat(std::int32_t bits);

// Critically damped approach to target; `velocity` carries over between calls.
// maxSpeed limits the speed (infinity for none); deltaTime is this step's time.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);

}  // namespace eng
