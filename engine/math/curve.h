#pragma once
// A keyed curve: keys with time, value and tangents, evaluated by cubic Hermite
// interpolation between neighbouring keys. Outside the keys' span the wrap modes apply.

#include <cstddef>
#include <vector>

namespace eng {

struct CurveKey {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key
  float outTangent = 0.0f;  // slope leaving the key; an infinite tangent holds the value (a step)

  bool operator==(const CurveKey&) const = default;
};

// What a curve does before its first key or after its last. Clamp holds the end value
// (a "once" or "clamp forever" mode means the same on a curve).
enum class CurveWrap { Clamp, Loop, PingPong };

class Curve {
 public:
  Curve() = default;
  // Keys in any order; they are kept sorted by time.
  explicit Curve(std::vector<CurveKey> keys);

  // A straight line from (t0, v0) to (t1, v1); the default is (0, 0) to (1, 1).
  static Curve Linear(float t0 = 0.0f, float v0 = 0.0f, float t1 = 1.0f, float v1 = 1.0f);
  // Flat at both ends, smooth between (the default is 0..1 to 0..1).
  static Curve EaseInOut(float t0 = 0.0f, float v0 = 0.0f, float t1 = 1.0f, float v1 = 1.0f);

  std::size_t KeyCount() const { return keys_.size(); }
  bool HasKeys() const { return !keys_.empty(); }
  const std::vector<CurveKey>& Keys() const { return keys_; }
  const CurveKey& Key(std::size_t index) const { return keys_.at(index); }

  void SetKeys(std::vector<CurveKey> keys);
  // Inserts in time order and returns the key's index; -1 (nothing added) when a key
  // already sits at that time.
  int AddKey(CurveKey key);
  int AddKey(float time, float value) { return AddKey(CurveKey{time, value, 0.0f, 0.0f}); }
  // Removes the key at index; false when there is none.
  bool RemoveKey(std::size_t index);

  CurveWrap PreWrap() const { return pre_; }
  CurveWrap PostWrap() const { return post_; }
  void SetPreWrap(CurveWrap mode) { pre_ = mode; }
  void SetPostWrap(CurveWrap mode) { post_ = mode; }
  void SetWrap(CurveWrap mode) { pre_ = post_ = mode; }

  // The curve's value at time t; 0 when there are no keys.
  float Evaluate(float t) const;

 private:
  float EvaluateInside(float t) const;

  std::vector<CurveKey> keys_;
  CurveWrap pre_ = CurveWrap::Clamp;
  CurveWrap post_ = CurveWrap::Clamp;
};

}  // namespace eng
