/*
 * Converts keyed curves between their JSON array form and Curve objects. ReadCurveKeys checks the
 * keys one by one and fills the curve only after the last has passed, so a fault leaves the
 * caller's curve as it was. The codec for curve fields goes through the same reader, with empty
 * arrays allowed and fault pointers that start at the field's own value.
 */
#include "engine/anim/curve_keys.h"

#include <cmath>
#include <limits>
#include <vector>

namespace eng {
namespace {

using anim_json::Fault;
using anim_json::Pointer;

// The position comes as a callable, so no pointer is built unless the tangent is bad.
template <class At>
bool ReadTangent(const nlohmann::json& j, const At& at, float& out, Fault& error) {
  if (j.is_number()) {
    out = j.get<float>();
    return true;
  }
  if (j.is_string() && (j == "inf" || j == "-inf")) {
    out = (j == "inf" ? 1.0f : -1.0f) * std::numeric_limits<float>::infinity();
    return true;
  }
  return anim_json::Fail(error, at(), "expected a number, \"inf\" or \"-inf\"");
}

// JSON has no infinity and the library would dump one as null, so it becomes a string that
// ReadTangent accepts.
nlohmann::json TangentJson(float t) {
  if (std::isinf(t)) return t > 0 ? "inf" : "-inf";
  return t;
}

}  // namespace

bool ReadCurveKeys(const nlohmann::json& j, const Pointer& at, Curve& out, Fault& error, bool allow_empty) {
  if (!j.is_array() || (j.empty() && !allow_empty))
    return anim_json::Fail(error, at, allow_empty ? "expected an array of keys" : "expected a non-empty array of keys");
  std::vector<CurveKey> keys;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const nlohmann::json& k = j[i];
    // Made only for a fault: a clip has thousands of keys.
    auto here = [&at, i] { return at / i; };
    if (!k.is_array() || (k.size() != 2 && k.size() != 4))
      return anim_json::Fail(error, here(), "expected [time, value] or [time, value, inTangent, outTangent]");
    if (!k[0].is_number() || !k[1].is_number()) return anim_json::Fail(error, here(), "time and value must be numbers");
    CurveKey key{k[0].get<float>(), k[1].get<float>(), 0.0f, 0.0f};
    // A number beyond float range, such as 1e39, turns infinite in the conversion and is refused
    // here.
    if (!std::isfinite(key.time) || !std::isfinite(key.value))
      return anim_json::Fail(error, here(), "time and value must be finite");
    if (k.size() == 4 && (!ReadTangent(k[2], [&] { return here() / 2; }, key.inTangent, error) ||
                          !ReadTangent(k[3], [&] { return here() / 3; }, key.outTangent, error)))
      return false;
    // Compares with every earlier key, not just the previous one, because nothing before this
    // requires the keys to be in time order.
    for (const CurveKey& other : keys)
      if (other.time == key.time) return anim_json::Fail(error, here() / 0, "two keys at the same time");
    keys.push_back(key);
  }
  out.SetKeys(std::move(keys));
  return true;
}

nlohmann::json WriteCurveKeys(const Curve& curve) {
  nlohmann::json a = nlohmann::json::array();
  for (const CurveKey& k : curve.Keys()) {
    if (k.inTangent == 0 && k.outTangent == 0)
      a.push_back({k.time, k.value});
    else
      a.push_back({k.time, k.value, TangentJson(k.inTangent), TangentJson(k.outTangent)});
  }
  return a;
}

bool FieldCodec<Curve>::Read(Curve& out, const nlohmann::json& j, FieldContext&, std::string& error) {
  if (j.is_null()) {
    out = Curve();
    return true;
  }
  Fault fault;
  Curve read;
  if (!ReadCurveKeys(j, Pointer(), read, fault, true)) {
    error = fault.Text();
    return false;
  }
  out = std::move(read);
  return true;
}

}  // namespace eng
