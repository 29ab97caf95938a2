#pragma once
// A colour gradient over 0..1: colour keys give r, g, b and alpha keys give a, each
// evaluated separately. Before the first key and after the last the end key holds.

#include <vector>

#include "engine/math/color.h"

namespace eng {

struct GradientColorKey {
  Color color;  // its alpha is ignored
  float time = 0.0f;
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;
};

// Linear blends neighbouring keys; Fixed gives each key's value up to and including its time.
enum class GradientMode { Linear, Fixed };

class Gradient {
 public:
  // White and opaque from 0 to 1.
  Gradient();

  // Keys in any order; they are kept sorted by time. Without colour keys the colour is
  // white, without alpha keys the alpha is 1.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& ColorKeys() const { return color_keys_; }
  const std::vector<GradientAlphaKey>& AlphaKeys() const { return alpha_keys_; }

  GradientMode Mode() const { return mode_; }
  void SetMode(GradientMode mode) { mode_ = mode; }

  Color Evaluate(float t) const;

 private:
  std::vector<GradientColorKey> color_keys_;
  std::vector<GradientAlphaKey> alpha_keys_;
  GradientMode mode_ = GradientMode::Linear;
};

}  // namespace eng
