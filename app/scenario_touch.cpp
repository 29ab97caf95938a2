// The script's finger: taps, drags, a held finger moved to a point or an object, and a
// zigzag over an object while held (rubbing, scrubbing, wiping). Every touch is real input
// through the engine, one step a frame.

#include <cmath>

#include "app/scenario_runner.h"
#include "app/scenario_values.h"
#include "app/screen_points.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"

namespace tiara {
namespace {

constexpr int kScriptFinger = 0;
constexpr double kMoveSeconds = 0.5;
constexpr double kSweepSeconds = 1.0;
// Passes across the rectangle, top to bottom, kept a little inside its edges.
constexpr int kSweepPasses = 5;
// A share of the swept width, taken off at both the left and the right.
constexpr float kSweepInset = 0.05f;

// The point at `distance` along the polyline (clamped to its ends).
eng::Vec2 PointAlong(const std::vector<eng::Vec2>& points, float distance) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    const eng::Vec2 leg = points[i] - points[i - 1];
    const float length = std::hypot(leg.x, leg.y);
    // With legs of 30 and 40 and a distance of 50, the first leg uses up 30 and the point lies 20
    // along the second, halfway. The length test avoids dividing by zero when two points coincide.
    if (distance <= length && length > 0) return points[i - 1] + leg * (distance / length);
    distance -= length;
  }
  // Reached when the distance exceeds the path, if only by rounding. The list must not be empty.
  return points.back();
}

float PathLength(const std::vector<eng::Vec2>& points) {
  float length = 0;
  for (std::size_t i = 1; i < points.size(); ++i)
    length += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
  return length;
}

}  // namespace

// Checks in order that the object exists, is active and is shown by a camera, so the message names
// the first obstacle. `point` is written only on success.
bool ScenarioRunner::PointOf(const ScriptCommand& c, const std::string& path, eng::Vec2& point) {
  eng::Object* o = ResolvePath(path);
  if (!o) return Fail(c, "no object at " + path);
  if (!o->ActiveInHierarchy()) return Fail(c, path + " is not active");
  auto p = ScreenPointOf(*o);
  if (!p) return Fail(c, "no camera shows " + path);
  point = *p;
  return true;
}

// Reads the two words from `first` on as x and y; both must be there, as the message quotes them.
// The upper bounds are exclusive: on a screen 800 wide, 799 passes and 800 is refused. `point` is
// set even when the test fails.
bool ScenarioRunner::ScreenPoint(const ScriptCommand& c, std::size_t first, eng::Vec2& point) {
  point = eng::Vec2(static_cast<float>(NumberArg(c, first, 0)), static_cast<float>(NumberArg(c, first + 1, 0)));
  const eng::Screen& screen = host_.rt().Service<eng::Screen>();
  if (point.x < 0 || point.y < 0 || point.x >= static_cast<float>(screen.Width()) ||
      point.y >= static_cast<float>(screen.Height()))
    return BadArgument(c, "the point " + c.args[first] + " " + c.args[first + 1] + " is off the screen (" +
                              std::to_string(screen.Width()) + " x " + std::to_string(screen.Height()) + " pixels)");
  return true;
}

bool ScenarioRunner::Release(const ScriptCommand& c) {
  if (!held_) return Fail(c, "no touch is held");
  GameInput().ReleaseTouch(kScriptFinger);
  held_ = false;
  // Gives the game a frame with the finger up before the next command.
  Frames(1);
  return true;
}

// Leaves the finger down when it returns. held_ and held_at_ carry it over to Move, MoveAt, Sweep
// and Release in later commands.
bool ScenarioRunner::Press(const ScriptCommand& c) {
  eng::Vec2 at;
  if (!PointOf(c, c.args[0], at)) return false;
  if (held_) return Fail(c, "a touch is still held (release it first)");
  GameInput().PressTouch(kScriptFinger, at);
  held_ = true;
  held_at_ = at;
  Frames(1);
  return true;
}

bool ScenarioRunner::Tap(const ScriptCommand& c) {
  eng::Vec2 at;
  return PointOf(c, c.args[0], at) && TapPoint(c, at);
}

bool ScenarioRunner::TapAt(const ScriptCommand& c) {
  eng::Vec2 at;
  return ScreenPoint(c, 0, at) && TapPoint(c, at);
}

// The finger is down only within this call, so held_ stays false. The frame between press and
// release lets the game see the touch down before it goes up.
bool ScenarioRunner::TapPoint(const ScriptCommand& c, eng::Vec2 at) {
  if (held_) return Fail(c, "a touch is still held (release it first)");
  GameInput().PressTouch(kScriptFinger, at);
  Frames(1);
  if (!host_.Running()) return Fail(c, "the game ended while the finger was down");
  GameInput().ReleaseTouch(kScriptFinger);
  Frames(1);
  return true;
}

bool ScenarioRunner::Drag(const ScriptCommand& c) {
  eng::Vec2 from, to;
  // Both ends are found before the press, so a bad path leaves no finger down. The target is fixed
  // here: an object that moves during the drag is not followed. Word 1 of the command is not read.
  if (!PointOf(c, c.args[0], from) || !PointOf(c, c.args[2], to)) return false;
  return DragPoints(c, from, to, NumberArg(c, 3, kMoveSeconds));
}

bool ScenarioRunner::DragAt(const ScriptCommand& c) {
  eng::Vec2 from, to;
  // The points are words 0 and 1, then 3 and 4, with the time in word 5; word 2 is not read.
  if (!ScreenPoint(c, 0, from) || !ScreenPoint(c, 3, to)) return false;
  return DragPoints(c, from, to, NumberArg(c, 5, kMoveSeconds));
}

bool ScenarioRunner::DragPoints(const ScriptCommand& c, eng::Vec2 from, eng::Vec2 to, double seconds) {
  if (held_) return Fail(c, "a touch is still held (release it first)");
  // Press, move in steps over the drag's time, release.
  GameInput().PressTouch(kScriptFinger, from);
  // MoveHeld refuses to run without held_ and starts its path at held_at_, so both must be set
  // first.
  held_ = true;
  held_at_ = from;
  Frames(1);
  // No release is needed on failure: MoveHeld has then found the game ended and cleared held_.
  if (!MoveHeld(c, {to}, seconds)) return false;
  GameInput().ReleaseTouch(kScriptFinger);
  held_ = false;
  Frames(1);
  return true;
}

// Starts where the last press or move left the finger and keeps it down afterwards, so moves can
// be chained.
bool ScenarioRunner::Move(const ScriptCommand& c) {
  if (!held_) return Fail(c, "no touch is held (press first)");
  eng::Vec2 to;
  return PointOf(c, c.args[0], to) && MoveHeld(c, {to}, NumberArg(c, 1, kMoveSeconds));
}

bool ScenarioRunner::MoveAt(const ScriptCommand& c) {
  if (!held_) return Fail(c, "no touch is held (press first)");
  eng::Vec2 to;
  return ScreenPoint(c, 0, to) && MoveHeld(c, {to}, NumberArg(c, 2, kMoveSeconds));
}

bool ScenarioRunner::Sweep(const ScriptCommand& c) {
  if (!held_) return Fail(c, "no touch is held (press first)");
  eng::Object* o = ResolvePath(c.args[0]);
  if (!o) return Fail(c, "no object at " + c.args[0]);
  if (!o->ActiveInHierarchy()) return Fail(c, c.args[0] + " is not active");
  const eng::Screen& screen = host_.rt().Service<eng::Screen>();
  const std::optional<eng::Rect> seen = ScreenRectOf(*o);
  if (!seen) return Fail(c, "no camera shows " + c.args[0] + " with a size (its widget, rect or collider)");
  // Only the part on the screen is swept: the finger cannot leave it.
  const float x0 = std::max(seen->XMin(), 0.0f), x1 = std::min(seen->XMax(), static_cast<float>(screen.Width() - 1));
  // The last pixel is the size less one, in line with ScreenPoint's exclusive bounds.
  const float y0 = std::max(seen->YMin(), 0.0f), y1 = std::min(seen->YMax(), static_cast<float>(screen.Height() - 1));
  // An object wholly to the left has x1 below 0 while x0 is 0, so it is caught here.
  if (x0 > x1 || y0 > y1) return Fail(c, c.args[0] + " is off the screen");
  // A part from x 100 to 300 gives an inset of 10, so the passes run between 110 and 290.
  const float inset = (x1 - x0) * kSweepInset;
  const float left = x0 + inset, right = x1 - inset;
  std::vector<eng::Vec2> zigzag;
  for (int pass = 0; pass < kSweepPasses; ++pass) {
    // Each pass runs through the middle of its band, from the top down as y grows upwards: for y
    // from 0 to 100 the passes lie at 90, 70, 50, 30 and 10.
    const float y = y1 - (y1 - y0) * (static_cast<float>(pass) + 0.5f) / kSweepPasses;
    // Alternating directions let each pass start straight below the end of the one before.
    const bool rightwards = pass % 2 == 0;
    zigzag.emplace_back(rightwards ? left : right, y);
    zigzag.emplace_back(rightwards ? right : left, y);
  }
  return MoveHeld(c, zigzag, NumberArg(c, 1, kSweepSeconds));
}

// Spreads the path evenly over the frames, whatever its corners: 300 pixels in 0.5 seconds is 30
// steps of 10. The way from the finger's present place to the first point counts in both length
// and time.
bool ScenarioRunner::MoveHeld(const ScriptCommand& c, const std::vector<eng::Vec2>& points, double seconds) {
  if (!held_) return Fail(c, "no touch is held");
  std::vector<eng::Vec2> path{held_at_};
  path.insert(path.end(), points.begin(), points.end());
  const float length = PathLength(path);
  // At least one step, so a time of 0 still brings the finger to the end.
  const int steps = std::max(1, FramesFor(seconds));
  for (int i = 1; i <= steps; ++i) {
    // The last step takes the end point itself, so rounding cannot leave the finger short of it.
    held_at_ = i == steps ? path.back() : PointAlong(path, length * static_cast<float>(i) / static_cast<float>(steps));
    GameInput().MoveTouch(kScriptFinger, held_at_);
    Frames(1);
    if (!host_.Running()) {
      // The touch ends with the game, so no later command finds it held.
      held_ = false;
      return Fail(c, "the game ended while the finger was down");
    }
  }
  return true;
}

}  // namespace tiara
