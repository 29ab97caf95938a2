// The expectations on the scene and its objects: the active scene, an object's state, label,
// sprite, alpha, bar value, placement and children, its animator's parameters and states, and
// the clock.
// Each failure says what it found.

#include <cmath>

#include "app/scenario_runner.h"
#include "app/scenario_values.h"
#include "engine/anim/animator.h"
#include "engine/canvas/canvas_image.h"
#include "engine/canvas/canvas_text.h"
#include "engine/math/float_text.h"
#include "engine/math/quaternion.h"
#include "engine/math/rotation.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scenes.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_progress_bar.h"
#include "engine/ui/ui_sprite.h"

namespace tiara {
namespace {

// Applied to each axis alone for a position or a scale, and to one angle between two rotations.
constexpr float kPlacementTolerance = 0.01f;  // units, or degrees for a rotation
constexpr float kAlphaTolerance = 0.01f;
constexpr float kBarTolerance = 0.01f;
constexpr float kValueTolerance = 1e-4f;  // float parameters and the time scale

std::string Text(float v) { return eng::FloatToText(v); }

std::string Text(eng::Vec3 v) { return Text(v.x) + " " + Text(v.y) + " " + Text(v.z); }

// The math here works in floats, so the script's number is narrowed once, here. The fallback also
// supplies the default tolerance of the lines whose last argument may be left out.
float FloatArg(const ScriptCommand& c, std::size_t i, float fallback) {
  return static_cast<float>(NumberArg(c, i, fallback));
}

// The animator that plays the object (its own, else the first active one below it), when it has a
// controller; else none, and `missing` says what is missing.
eng::Animator* ControlledAnimator(eng::Object* o, std::string& missing) {
  // The object's own animator wins even when it has no controller. The search below is then not
  // made, and the answer is none with "an animator without a controller".
  eng::Animator* animator = !o ? nullptr : o->GetComponent<eng::Animator>();
  if (o && !animator) animator = o->GetComponentInChildren<eng::Animator>();
  // Set on success too, where it means nothing: callers read it only after getting none.
  missing = !o ? "no object" : !animator ? "no animator" : "an animator without a controller";
  return animator && animator->Controller() ? animator : nullptr;
}

// Two kinds of nothing are kept apart. A component with no sprite set gives an empty name for the
// canvas image and the sprite renderer, which a script can expect with "". An object with none of
// the three components gives nullopt, which fails whatever name is wanted. The first kind found
// answers, in the order of the tests.
std::optional<std::string> SpriteNameOf(const eng::Object& o) {
  if (auto* sprite = o.GetComponent<eng::UiSprite>()) return sprite->SpriteName();
  if (auto* image = o.GetComponent<eng::CanvasImage>())
    return image->GetSprite() ? image->GetSprite()->GetName() : std::string();
  if (auto* renderer = o.GetComponent<eng::SpriteRenderer>())
    return renderer->sprite ? renderer->sprite->GetName() : std::string();
  return std::nullopt;
}

// The first kind found answers, so an object with both a widget and a panel reports the widget's
// alpha. For a sprite renderer it is the fourth part of its colour. Nullopt means there is nothing
// to compare, which is not the same as an alpha of 0.
std::optional<float> AlphaOf(const eng::Object& o) {
  if (auto* widget = o.GetComponent<eng::UiWidget>()) return widget->Alpha();
  if (auto* panel = o.GetComponent<eng::UiPanel>()) return panel->Alpha();
  if (auto* graphic = o.GetComponent<eng::Graphic>()) return graphic->Alpha();
  if (auto* renderer = o.GetComponent<eng::SpriteRenderer>()) return renderer->color.a;
  return std::nullopt;
}

}  // namespace

// Looks only at the active scene's name at this moment. SceneIs asks for more: that the change to
// the scene is over as well.
void ScenarioRunner::ExpectScene(const ScriptCommand& c) {
  const std::string active = eng::Scenes::Of(host_.rt()).ActiveSceneName();
  ExpectResult(c, active == c.args[1], "expected the scene " + c.args[1] + ", found \"" + active + "\"");
}

// Serves several expectations, because args[0] is the expectation's own word and is compared with
// the state found: "missing", "active" or "inactive". An object that is switched on below a parent
// that is off counts as inactive.
void ScenarioRunner::ExpectPresence(const ScriptCommand& c) {
  eng::Object* o = ResolvePath(c.args[1]);
  const std::string found = !o ? "missing" : o->ActiveInHierarchy() ? "active" : "inactive";
  ExpectResult(c, found == c.args[0], "expected " + c.args[1] + " " + c.args[0] + ", found it " + found);
}

// The whole text must match exactly, including case and spaces. A label with empty text still
// counts as a label, so expecting "" passes on it but fails on an object without one.
void ScenarioRunner::ExpectLabel(const ScriptCommand& c) {
  eng::Object* o = ResolvePath(c.args[1]);
  std::optional<std::string> text;
  if (o)
    if (auto* label = o->GetComponent<eng::UiLabel>()) text = label->Text();
  // Canvas text is asked only when there is no UI label, so the label decides on an object that
  // has both.
  if (o && !text)
    if (auto* canvas_text = o->GetComponent<eng::CanvasText>()) text = canvas_text->GetText();
  const std::string found = !o ? "no object" : text ? "\"" + *text + "\"" : std::string("no label");
  ExpectResult(c, text && *text == c.args[2], "expected " + c.args[1] + " to show \"" + c.args[2] + "\", found " + found);
}

// Tests the optional before its value, so a missing object and an object without a sprite
// component both fail, each with its own words in the message.
void ScenarioRunner::ExpectSprite(const ScriptCommand& c) {
  eng::Object* o = ResolvePath(c.args[1]);
  const std::optional<std::string> name = o ? SpriteNameOf(*o) : std::nullopt;
  const std::string found = !o ? "no object" : name ? "\"" + *name + "\"" : std::string("no sprite");
  ExpectResult(c, name && *name == c.args[2], "expected " + c.args[1] + " to show the sprite \"" + c.args[2] +
                                                  "\", found " + found);
}

void ScenarioRunner::ExpectAlpha(const ScriptCommand& c) {
  eng::Object* o = ResolvePath(c.args[1]);
  const std::optional<float> alpha = o ? AlphaOf(*o) : std::nullopt;
  // The tolerance is the optional fourth argument. With the default 0.01 and 0.5 wanted, 0.505
  // passes and 0.52 fails.
  const float wanted = FloatArg(c, 2, 1), tolerance = FloatArg(c, 3, kAlphaTolerance);
  const std::string expected = "expected " + c.args[1] + " at alpha " + c.args[2] + ", found ";
  // Must come before the value is read: the optional is empty both for a missing object and for
  // one with nothing that has an alpha.
  if (!alpha) {
    ExpectResult(c, false, expected + (o ? "nothing with an alpha" : "no object"));
    return;
  }
  const float found = alpha.value();
  ExpectResult(c, std::abs(found - wanted) <= tolerance, expected + Text(found));
}

void ScenarioRunner::ExpectBar(const ScriptCommand& c) {
  eng::Object* o = ResolvePath(c.args[1]);
  const eng::UiProgressBar* bar = o ? o->GetComponent<eng::UiProgressBar>() : nullptr;
  const float wanted = FloatArg(c, 2, 0), tolerance = FloatArg(c, 3, kBarTolerance);
  const std::string expected = "expected " + c.args[1] + "'s bar at " + c.args[2] + ", found ";
  // The bar is null for a missing object too, so this return guards both cases before Value() is
  // called.
  if (!bar) {
    ExpectResult(c, false, expected + (o ? "no progress bar" : "no object"));
    return;
  }
  ExpectResult(c, std::abs(bar->Value() - wanted) <= tolerance, expected + Text(bar->Value()));
}

// One check for three words: args[0] is "rotation", "position", or else the scale is read. All
// three are local to the parent, so moving a parent does not change the result.
void ScenarioRunner::ExpectTransform(const ScriptCommand& c) {
  const std::string& what = c.args[0];
  eng::Object* o = ResolvePath(c.args[1]);
  const eng::Vec3 wanted(FloatArg(c, 2, 0), FloatArg(c, 3, 0), FloatArg(c, 4, 0));
  const float tolerance = FloatArg(c, 5, kPlacementTolerance);
  const std::string expected = "expected " + c.args[1] + " at the local " + what + " " + Text(wanted);
  if (!o) {
    ExpectResult(c, false, expected + ", found no object");
    return;
  }
  const eng::Transform& t = o->GetTransform();
  if (what == "rotation") {
    // Compared as rotations: Euler angles that name one rotation (-90 and 270) are equal.
    const float off = eng::Angle(t.LocalRotation(), eng::QuatFromEuler(wanted));
    // One angle covers all three axes here, so the tolerance is in degrees of the whole turn
    // between the two rotations. The Euler angles in the message are for reading only and may look
    // unlike the wanted ones even when the check passes.
    ExpectResult(c, off <= tolerance, expected + ", found " + Text(t.LocalEulerAngles()) + " (" + Text(off) +
                                          " degrees away)");
    return;
  }
  const eng::Vec3 found = what == "position" ? t.LocalPosition() : t.LocalScale();
  // Each axis is judged alone, not the distance: off by 0.009 on all three axes passes with a
  // tolerance of 0.01, though the points lie about 0.0156 apart.
  const bool near = std::abs(found.x - wanted.x) <= tolerance && std::abs(found.y - wanted.y) <= tolerance &&
                    std::abs(found.z - wanted.z) <= tolerance;
  ExpectResult(c, near, expected + ", found " + Text(found));
}

void ScenarioRunner::ExpectChildren(const ScriptCommand& c) {
  eng::Object* o = ResolvePath(c.args[1]);
  const int wanted = static_cast<int>(NumberArg(c, 2, 0));
  // A missing object fails even when 0 children are wanted.
  ExpectResult(c, o && o->ChildCount() == wanted,
               "expected " + c.args[1] + " to have " + c.args[2] + " children, found " +
                   (o ? std::to_string(o->ChildCount()) : std::string("no object")));
}

// The parameter's declared type in the controller, not the look of the script's value, decides how
// the two are compared. The parameter is looked up first because the getters are called by name
// and the type is needed to choose one.
void ScenarioRunner::ExpectAnim(const ScriptCommand& c) {
  const std::string& path = c.args[1];
  const std::string& param = c.args[2];
  const std::string& value = c.args[3];
  std::string missing;
  eng::Animator* animator = ControlledAnimator(ResolvePath(path), missing);
  const std::string expected = "expected " + path + "'s " + param + " = " + value + ", found ";
  if (!animator) {
    ExpectResult(c, false, expected + missing);
    return;
  }
  const eng::AnimatorController* controller = animator->Controller();
  const auto& params = controller->Data().parameters;
  const int index = controller->Data().FindParameter(param);
  // A misspelt name fails here with the list of the parameters the controller does have.
  if (index < 0) {
    std::string names;
    for (const auto& p : params) names += (names.empty() ? "" : ", ") + p.name;
    ExpectResult(c, false, expected + "no such parameter (it has: " + (names.empty() ? "none" : names) + ")");
    return;
  }
  // A bool or trigger reads true or false (1 or 0); numbers compare as their kind does.
  const std::optional<double> number = ParseNumber(value);
  bool ok = false;
  std::string found;
  switch (params[static_cast<std::size_t>(index)].type) {
    case eng::AnimatorParameterType::Float: {
      const float f = animator->GetFloat(param);
      // The wanted number is narrowed to float first, so 0.1 in the script meets the same rounding
      // as 0.1 in the animator.
      ok = number && std::abs(f - static_cast<float>(*number)) <= kValueTolerance;
      found = Text(f) + " (a float)";
      break;
    }
    case eng::AnimatorParameterType::Int: {
      const int i = animator->GetInteger(param);
      // Compared as doubles, without cutting the script's number to an int: 2.5 does not match a
      // parameter at 2.
      ok = number && *number == static_cast<double>(i);
      found = std::to_string(i) + " (an int)";
      break;
    }
    case eng::AnimatorParameterType::Bool:
    case eng::AnimatorParameterType::Trigger: {
      const bool b = animator->GetBool(param);
      const bool truth = value == "true" || (number && *number == 1);
      const bool falsity = value == "false" || (number && *number == 0);
      // A word that is neither truth nor falsity, such as "yes" or 2, fails whichever way the
      // parameter stands.
      ok = b ? truth : falsity;
      found = std::string(b ? "true" : "false") +
              (params[static_cast<std::size_t>(index)].type == eng::AnimatorParameterType::Bool ? " (a bool)" : " (a trigger)");
      break;
    }
  }
  ExpectResult(c, ok, expected + found);
}

// The layer is given by index or by name. Only the current state is judged; a transition's target
// is mentioned in the message but does not satisfy the line.
void ScenarioRunner::ExpectState(const ScriptCommand& c) {
  const std::string& path = c.args[1];
  const std::string& layer_word = c.args[2];
  const std::string& state = c.args[3];
  std::string missing;
  eng::Animator* animator = ControlledAnimator(ResolvePath(path), missing);
  const std::string expected = "expected " + path + " in the state " + state + " on the layer " + layer_word + ", found ";
  if (!animator) {
    ExpectResult(c, false, expected + missing);
    return;
  }
  const std::optional<double> number = ParseNumber(layer_word);
  // A word that parses as a number is taken as an index, so a layer whose name is a number cannot
  // be reached by that name.
  const int layer = number ? static_cast<int>(*number) : animator->LayerIndex(layer_word);
  // The floor test refuses fractions that the cast would hide: 1.5 becomes layer 1 and -0.5
  // becomes layer 0, yet neither is a layer index.
  if (layer < 0 || layer >= animator->LayerCount() || (number && *number != std::floor(*number))) {
    std::string names;
    for (int i = 0; i < animator->LayerCount(); ++i) names += (i ? ", " : "") + animator->LayerName(i);
    ExpectResult(c, false, expected + "no such layer (it has: " + (names.empty() ? "none" : names) + ")");
    return;
  }
  const eng::AnimatorStateInfo current = animator->CurrentStateInfo(layer);
  std::string found = current.Valid() ? "\"" + current.name + "\"" : std::string("no state");
  // NextStateInfo is asked only while a transition runs on this layer.
  if (animator->IsInTransition(layer)) found += " in transition to \"" + animator->NextStateInfo(layer).name + "\"";
  ExpectResult(c, current.IsName(state), expected + found);
}

// The tolerance is fixed here; the line takes no argument for it.
void ScenarioRunner::ExpectTimeScale(const ScriptCommand& c) {
  const float scale = host_.rt().GetClock().TimeScale();
  ExpectResult(c, std::abs(scale - FloatArg(c, 1, 1)) <= kValueTolerance,
               "expected the time scale " + c.args[1] + ", found " + Text(scale));
}

}  // namespace tiara
