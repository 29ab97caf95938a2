#pragma once

namespace eng {

// Smooth 2D gradient (Perlin) noise in 0..1, 0.5 at whole-number points. Deterministic:
// the same input gives the same value on every run and platform.
float PerlinNoise(float x, float y);

}  // namespace eng
