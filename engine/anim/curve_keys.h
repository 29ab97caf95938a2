#pragma once
// Keyed curves as content: an array of keys, each [time, value] or [time, value,
// inTangent, outTangent] (a tangent may be "inf" or "-inf": a step). Clip curves and curve
// fields of components read the same form.

#include <nlohmann/json.hpp>

#include <string>

#include "engine/anim/anim_json.h"
#include "engine/core/field_codec.h"
#include "engine/math/curve.h"

namespace eng {

// Fills `out` from the keys at `at`; false with the fault (two keys at one time, a key that
// is not numbers, an empty array unless `allow_empty`).
bool ReadCurveKeys(const nlohmann::json& j, const anim_json::Pointer& at, Curve& out, anim_json::Fault& error,
                   bool allow_empty = false);
nlohmann::json WriteCurveKeys(const Curve& curve);

// A curve field: the key array above; an empty array (or null) is a curve without keys.
template <>
struct FieldCodec<Curve> {
  static bool Read(Curve& out, const nlohmann::json& j, FieldContext& ctx, std::string& error);
  static nlohmann::json Write(const Curve& v) { return WriteCurveKeys(v); }
  static void Remap(Curve&, const RefRemap&) {}
};

}  // namespace eng
