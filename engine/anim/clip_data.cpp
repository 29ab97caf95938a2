/*
 * Turns clip JSON into checked clip data and maps wrap modes and transform channels to their
 * content names and back. FromJson reads the plain members, hands each curve and event to its own
 * reader, works out an absent length from what was read, and then has Validate check the length
 * and event times and sort the events. The readers share one fault, so reading stops at the first
 * error and its place in the document is kept.
 */
#include "engine/anim/clip_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/anim/anim_json.h"
#include "engine/anim/curve_keys.h"

namespace eng {
namespace {

using anim_json::Fault;
using anim_json::MemberReader;
using anim_json::Pointer;

// Both name tables are in the order of their enums: parsing casts the index to the enum and naming
// casts back. A new enum value needs its name at the same position.
constexpr std::array<const char*, 5> kWrapNames = {"default", "once", "loop", "pingpong", "clampforever"};
constexpr std::array<const char*, kTransformChannelCount> kChannelNames = {
    "localPosition.x", "localPosition.y", "localPosition.z",
    "localEulerAngles.x", "localEulerAngles.y", "localEulerAngles.z",
    "localRotation.x", "localRotation.y", "localRotation.z", "localRotation.w",
    "localScale.x", "localScale.y", "localScale.z",
};

// The target kind follows from which member is present: "component", "material", or neither for a
// transform channel. Only in the last case must the property be one of the known channel names;
// otherwise any non-empty text is accepted here and is not looked up.
bool ReadCurve(const nlohmann::json& j, const Pointer& at, ClipCurve& out, Fault& error) {
  MemberReader r(j, at, error);
  r.Read("path", out.target.path);
  std::string property;
  r.Read("property", property, true);
  const bool has_component = r.Read("component", out.target.component);
  const bool has_material = r.Read("material", out.target.material);
  if (!r.Ok()) return false;
  if (has_component && has_material) return r.Fail(r.At("material"), "a curve drives a component or a material, not both");
  if (has_component) {
    out.target.kind = CurveTargetKind::ComponentFloat;
    if (out.target.component.empty()) return r.Fail(r.At("component"), "names no component type");
    out.target.property = property;
  } else if (has_material) {
    out.target.kind = CurveTargetKind::MaterialFloat;
    if (out.target.material < 0) return r.Fail(r.At("material"), "a material index is 0 or more");
    out.target.property = property;
  } else {
    auto channel = ParseTransformChannel(property);
    if (!channel) return r.Fail(r.At("property"), "\"" + property + "\" is not a transform channel");
    out.target.channel = *channel;
  }
  // The reader requires the member "property" to exist, but an empty string would still get
  // through for component and material targets.
  if (out.target.kind != CurveTargetKind::Transform && property.empty())
    return r.Fail(r.At("property"), "names no property");
  const nlohmann::json* keys = r.Require("keys");
  if (!keys || !ReadCurveKeys(*keys, r.At("keys"), out.curve, error)) return false;
  return r.Finish();
}

bool ReadEvent(const nlohmann::json& j, const Pointer& at, ClipEvent& out, Fault& error) {
  MemberReader r(j, at, error);
  r.Read("time", out.time, true);
  r.Read("function", out.function, true);
  if (r.Ok() && out.function.empty()) return r.Fail(r.At("function"), "names no method");
  // Each kind of argument found overwrites the one before, so the count is what tells a single
  // argument from several. None at all is valid and leaves the variant empty.
  int arguments = 0;
  std::string text;
  float number = 0;
  int whole = 0;
  if (r.Read("text", text)) ++arguments, out.argument = text;
  if (r.Read("float", number)) ++arguments, out.argument = number;
  if (r.Read("int", whole)) ++arguments, out.argument = whole;
  if (r.Read("object", text)) ++arguments, out.argument = ClipObjectPath{text};
  if (r.Ok() && arguments > 1) return r.Fail(at, "an event carries one argument at most (text, float, int or object)");
  return r.Finish();
}

}  // namespace

std::optional<WrapMode> ParseWrapMode(std::string_view text) {
  for (std::size_t i = 0; i < kWrapNames.size(); ++i)
    if (text == kWrapNames[i]) return static_cast<WrapMode>(i);
  return std::nullopt;
}

// A value outside the enum makes at() throw instead of reading past the table.
const char* WrapModeName(WrapMode mode) { return kWrapNames.at(static_cast<std::size_t>(mode)); }

std::optional<TransformChannel> ParseTransformChannel(std::string_view text) {
  for (std::size_t i = 0; i < kChannelNames.size(); ++i)
    if (text == kChannelNames[i]) return static_cast<TransformChannel>(i);
  return std::nullopt;
}

const char* TransformChannelName(TransformChannel channel) {
  return kChannelNames.at(static_cast<std::size_t>(channel));
}

std::string CurveTarget::Describe() const {
  std::string where = path.empty() ? std::string("(self)") : path;
  switch (kind) {
    case CurveTargetKind::Transform: return where + " " + TransformChannelName(channel);
    case CurveTargetKind::ComponentFloat: return where + " " + component + "." + property;
    case CurveTargetKind::MaterialFloat: return where + " material " + std::to_string(material) + " " + property;
  }
  return where;
}

std::optional<AnimationClipData> AnimationClipData::FromJson(const nlohmann::json& json, std::string& error) {
  Fault fault;
  auto clip = FromJson(json, fault);
  error = fault.Text();
  return clip;
}

std::optional<AnimationClipData> AnimationClipData::FromJson(const nlohmann::json& json, Fault& error) {
  // Clears whatever an earlier call left in the caller's fault, since the readers below test it to
  // decide whether to go on.
  error = Fault();
  AnimationClipData clip;
  MemberReader r(json, Pointer(), error);
  r.Read("name", clip.name);
  const bool has_length = r.Read("length", clip.length);
  std::string wrap;
  if (r.Read("wrapMode", wrap)) {
    auto mode = ParseWrapMode(wrap);
    if (!mode) r.Fail(r.At("wrapMode"), "\"" + wrap + "\" is not a wrap mode (default, once, loop, pingpong, clampforever)");
    else clip.wrap_mode = *mode;
  }
  if (const nlohmann::json* curves = r.FindArray("curves"))
    for (std::size_t i = 0; i < curves->size() && r.Ok(); ++i) {
      ClipCurve curve;
      if (ReadCurve((*curves)[i], r.At("curves") / i, curve, error)) clip.curves.push_back(std::move(curve));
    }
  if (const nlohmann::json* events = r.FindArray("events"))
    for (std::size_t i = 0; i < events->size() && r.Ok(); ++i) {
      ClipEvent event;
      if (ReadEvent((*events)[i], r.At("events") / i, event, error)) clip.events.push_back(std::move(event));
    }
  if (!r.Finish()) return std::nullopt;
  // The length is the latest key or event time: keys up to 1.5 and an event at 2 give 2. back()
  // needs at least one key in each curve that was read, and takes the last key as the latest. With
  // no curves and no events the length stays 0, which Validate rejects.
  if (!has_length) {
    clip.length = 0;
    for (const ClipCurve& c : clip.curves) clip.length = std::max(clip.length, c.curve.Keys().back().time);
    for (const ClipEvent& e : clip.events) clip.length = std::max(clip.length, e.time);
  }
  std::string fault;
  if (!clip.Validate(fault)) {
    // Validate gives a message without a place, so the place is found again here. A bad length
    // points to "/length", or to the whole document when none was written; with a length above 0,
    // the first event outside the clip takes precedence. Validate sorts only after its checks
    // pass, so the indices still match the document: derived from events at -1 and 2, the length
    // is 2 and the fault points to "/events/0/time".
    Pointer at = has_length ? Pointer("/length") : Pointer();
    for (std::size_t i = 0; clip.length > 0 && i < clip.events.size(); ++i)
      if (!(clip.events[i].time >= 0 && clip.events[i].time <= clip.length)) {
        at = Pointer("/events") / i / "time";
        break;
      }
    anim_json::Fail(error, at, fault);
    return std::nullopt;
  }
  return clip;
}

bool AnimationClipData::Validate(std::string& error) {
  // Written as a negation so that NaN fails too; the second test rejects infinity.
  if (!(length > 0) || !std::isfinite(length)) {
    error = "a clip needs a length above 0 (the clip \"" + name + "\" has " + std::to_string(length) + ")";
    return false;
  }
  for (const ClipEvent& e : events)
    if (!(e.time >= 0 && e.time <= length)) {
      error = "the event " + e.function + " at " + std::to_string(e.time) + " lies outside the clip \"" + name +
              "\" (0 to " + std::to_string(length) + ")";
      return false;
    }
  // Sweeping walks the events by index and expects them in time order. The stable sort keeps
  // events at the same time in the order they were written.
  std::stable_sort(events.begin(), events.end(), [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
  return true;
}

}  // namespace eng
