/*
 * Converts a curve to and from its JSON form, checking each key on reading and naming the faulty
 * one by its index in the error.
 */
#pragma once
// Keyed curves as component fields: an array of keys, each [time, value] (flat tangents) or
// [time, value, inTangent, outTangent], all finite, no two at one time.

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/math/curve.h"

namespace eng {

template <>
struct FieldCodec<Curve> {
  static bool Read(Curve& out, const nlohmann::json& j, FieldContext&, std::string& error) {
    if (!j.is_array()) return error = "expected a curve: an array of keys", false;
    std::vector<CurveKey> keys;
    for (std::size_t i = 0; i < j.size(); ++i) {
      const nlohmann::json& k = j[i];
      const std::string at = "key " + std::to_string(i) + ": ";
      if (!k.is_array() || (k.size() != 2 && k.size() != 4))
        return error = at + "expected [time, value] or [time, value, inTangent, outTangent]", false;
      // The zeros stand in for tangents left out: [1, 5] becomes time 1, value 5 and two tangents
      // of 0.
      float v[4] = {0, 0, 0, 0};
      for (std::size_t n = 0; n < k.size(); ++n) {
        if (!k[n].is_number() || !std::isfinite(k[n].get<float>())) return error = at + "expected finite numbers", false;
        v[n] = k[n].get<float>();
      }
      for (const CurveKey& other : keys)
        if (other.time == v[0]) return error = at + "two keys at time " + std::to_string(v[0]), false;
      keys.push_back({v[0], v[1], v[2], v[3]});
    }
    // The only write to `out`, so a failed read leaves the old curve as it was.
    out.SetKeys(std::move(keys));
    return true;
  }
  static nlohmann::json Write(const Curve& c) {
    nlohmann::json a = nlohmann::json::array();
    // Always writes four numbers, a form that Read accepts, even for keys read from two.
    for (const CurveKey& k : c.Keys()) a.push_back(nlohmann::json::array({k.time, k.value, k.inTangent, k.outTangent}));
    return a;
  }
  static void Remap(Curve&, const RefRemap&) {}
};

}  // namespace eng
