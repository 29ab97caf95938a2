#pragma once
// Animation clips as content: a length, a wrap mode, keyed curves on properties of the
// animated object and the objects below it, and events that call a method by name at
// given clip times.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/math/curve.h"

namespace eng {

namespace anim_json {
struct Fault;
}

// What a clip does past its end. Default defers to whoever plays it (the clip player,
// then the clip; a clip left at Default plays once).
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

// "default", "once", "loop", "pingpong", "clampforever".
std::optional<WrapMode> ParseWrapMode(std::string_view text);
const char* WrapModeName(WrapMode mode);

// A wrap mode field reads and writes its name.
template <>
struct FieldCodec<WrapMode> {
  static bool Read(WrapMode& out, const nlohmann::json& j, FieldContext&, std::string& error) {
    auto mode = j.is_string() ? ParseWrapMode(j.get<std::string>()) : std::nullopt;
    if (!mode) return error = "expected a wrap mode (default, once, loop, pingpong, clampforever)", false;
    out = *mode;
    return true;
  }
  static nlohmann::json Write(const WrapMode& v) { return WrapModeName(v); }
  static void Remap(WrapMode&, const RefRemap&) {}
};

// Local transform channels a curve can drive. Euler channels are degrees (z, then x,
// then y); rotation channels are the quaternion's components.
enum class TransformChannel {
  PositionX, PositionY, PositionZ,
  EulerX, EulerY, EulerZ,
  RotationX, RotationY, RotationZ, RotationW,
  ScaleX, ScaleY, ScaleZ,
};
inline constexpr int kTransformChannelCount = 13;

// Content names: "localPosition.x", "localEulerAngles.y", "localRotation.w", "localScale.z".
std::optional<TransformChannel> ParseTransformChannel(std::string_view text);
const char* TransformChannelName(TransformChannel channel);

enum class CurveTargetKind { Transform, ComponentFloat, MaterialFloat };

// The property a curve drives, on the object at `path` below the animated object ("" is
// the animated object itself).
struct CurveTarget {
  std::string path;
  CurveTargetKind kind = CurveTargetKind::Transform;
  TransformChannel channel = TransformChannel::PositionX;  // Transform
  std::string component;  // ComponentFloat: the component's type name
  int material = 0;       // MaterialFloat: the material's index on the object's renderer
  std::string property;   // ComponentFloat: a float field; MaterialFloat: a named float ("_Color.a")

  bool operator==(const CurveTarget&) const = default;
  // "Body/Arm localPosition.x", "Lamp Light.intensity", "Body material 0 _Color.a".
  std::string Describe() const;
};

struct ClipCurve {
  CurveTarget target;
  Curve curve;
};

// An event's object argument: the object at this path below the animated object.
struct ClipObjectPath {
  std::string path;
  bool operator==(const ClipObjectPath&) const = default;
};

// At `time` seconds into the clip, `function` is called by name with the argument on
// every component of the animated object.
struct ClipEvent {
  float time = 0;
  std::string function;
  std::variant<std::monostate, std::string, float, int, ClipObjectPath> argument;
};

struct AnimationClipData {
  std::string name;
  float length = 1;  // seconds, above 0
  WrapMode wrap_mode = WrapMode::Default;
  std::vector<ClipCurve> curves;
  std::vector<ClipEvent> events;  // by time (stable)

  // {"name", "length", "wrapMode", "curves": [{"path", "property", "component" |
  // "material", "keys": [[time, value] | [time, value, inTangent, outTangent]]}],
  // "events": [{"time", "function", "text" | "float" | "int" | "object"}]}. Tangents may be
  // "inf" (a step). An absent length is the latest key or event time.
  static std::optional<AnimationClipData> FromJson(const nlohmann::json& json, std::string& error);
  // The same with the fault's pointer and message apart (for callers that report them).
  static std::optional<AnimationClipData> FromJson(const nlohmann::json& json, anim_json::Fault& fault);
  // Checks the length and the event times and sorts the events; error names the fault.
  bool Validate(std::string& error);
};

}  // namespace eng
