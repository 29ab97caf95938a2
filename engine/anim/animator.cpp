/*
 * Plays a controller's state machine on an object tree. SetController resets parameters, layers
 * and behaviours; the next Step binds the clips to properties, advances the layers, blends their
 * clips into one pose and writes it, and then dispatches the clip events and behaviour hooks the
 * layers noted. Handlers run last because they may replace the controller or destroy the animator,
 * which Dispatch notices through handles and a serial number. State and layer queries go through
 * Live or LiveLayer, so they give empty answers once the controller is gone.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <iterator>

#include "engine/anim/animation_system.h"
#include "engine/anim/clip_events.h"
#include "engine/core/runtime.h"
#include "engine/res/asset_field.h"

namespace eng {
namespace {

// The article is part of the text because it ends the warning "the parameter X is ...".
const char* KindText(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float: return "a float";
    case AnimatorParameterType::Int: return "an int";
    case AnimatorParameterType::Bool: return "a bool";
    case AnimatorParameterType::Trigger: return "a trigger";
  }
  return "?";
}

}  // namespace

void Animator::Describe(TypeBuilder<Animator>& b) { b.Field("controller", &Animator::controller_); }

void Animator::SetController(Ref<AnimatorController> controller) {
  // Puts the driven properties back to their defaults. This has to come before Clear below, which
  // drops the bindings needed for it.
  if (bound_) bindings_.Write(bindings_.Defaults(), {});
  // A Dispatch that is running compares this number and stops, because its remaining notes index
  // the lists rebuilt below.
  ++serial_;
  controller_ = controller.Get();
  bound_ = false;
  bindings_.Clear();
  clips_.clear();
  slots_.clear();
  // A behaviour may be the caller (from one of its callbacks): it lives on until the
  // dispatch that called it is over.
  if (dispatch_depth_ > 0)
    for (auto& list : behaviours_) std::move(list.begin(), list.end(), std::back_inserter(retired_));
  behaviours_.clear();
  layers_.clear();
  layer_weights_.clear();
  pending_.clear();
  const AnimatorController* c = controller_.Get();
  if (!c) {
    // Without a controller no parameter name is found, and Step returns at once because Live gives
    // nullptr.
    params_.Reset(AnimatorControllerData{});
    return;
  }
  params_.Reset(c->Data());
  // Live compares this size with the controller's layer count, so the two must stay equal for as
  // long as the controller is in use.
  layers_.resize(c->LayerCount());
  for (int l = 0; l < c->LayerCount(); ++l) {
    layers_[l].Reset(*c, l);
    layer_weights_.push_back(l == 0 ? 1.0f : c->Layer(l).weight);
  }
  const StateBehaviourTypes& types = GetRuntime().Service<AnimationSystem>().Behaviours();
  // One list per state over all layers, indexed by GlobalIndex. States without behaviours keep an
  // empty list, which Step tests before it queues a hook.
  behaviours_.resize(c->StateCount());
  for (int l = 0; l < c->LayerCount(); ++l)
    for (int s = 0; s < static_cast<int>(c->Layer(l).states.size()); ++s)
      for (const StateBehaviourData& b : c->State(l, s).behaviours) {
        const std::string where = "Animator: the state " + c->FullPath(l, s) + " of the controller \"" + c->GetName() + "\"";
        std::unique_ptr<StateBehaviour> made = types.Create(b.type);
        std::string error;
        // A behaviour that can't be made or configured is logged and left out; the state's other
        // behaviours are still added.
        if (!Check(made != nullptr, where + " has a behaviour of the unknown type " + b.type, LogLevel::Error, GetName()))
          continue;
        const bool configured = made->Configure(b.params, error);
        if (!Check(configured, where + ": the behaviour " + b.type + ": " + error, LogLevel::Error, GetName())) continue;
        behaviours_[c->GlobalIndex(l, s)].push_back(std::move(made));
      }
}

// Clears bound_, so the next Step looks the properties up again. Parameters, layer weights and
// playing states start over as well.
void Animator::Rebind() { SetController(controller_.Weak()); }

const AnimatorController* Animator::Live() const {
  // Layers point into the controller's data, so nothing of them is read once it is gone.
  const AnimatorController* c = controller_.Get();
  // The counts also differ before OnCreate, when a controller from content is stored but its
  // layers are not set up yet; such an animator counts as having none.
  return c && static_cast<int>(layers_.size()) == c->LayerCount() ? c : nullptr;
}

const AnimatorController* Animator::LiveLayer(int layer) const {
  const AnimatorController* c = Live();
  if (!c) return nullptr;
  // Asked every frame by the game's polls: the warning's text is made only when it is written.
  if (layer >= 0 && layer < c->LayerCount()) return c;
  Check(false, "Animator: no layer " + std::to_string(layer), LogLevel::Warning, GetName());
  return nullptr;
}

// --- parameters ---

int Animator::ParameterOfType(std::string_view name, AnimatorParameterType type, const char* setter) const {
  // An unknown name gives -1 silently, a name of another type gives -1 with a warning. The setters
  // then change nothing and the getters return zero or false.
  int i = params_.Find(name);
  if (i < 0) return -1;
  AnimatorParameterType have = params_.Type(i);
  if (!Check(have == type, std::string("Animator.") + setter + ": the parameter " + std::string(name) + " is " + KindText(have),
             LogLevel::Warning, GetName()))
    return -1;
  return i;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (int i = ParameterOfType(name, AnimatorParameterType::Float, "SetFloat"); i >= 0) params_.SetFloat(i, value);
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = ParameterOfType(name, AnimatorParameterType::Int, "SetInteger"); i >= 0) params_.SetInt(i, value);
}
void Animator::SetBool(std::string_view name, bool value) {
  if (int i = ParameterOfType(name, AnimatorParameterType::Bool, "SetBool"); i >= 0) params_.SetBool(i, value);
}
void Animator::SetTrigger(std::string_view name) {
  // A trigger is stored as a bool, so setting it twice before a step has the effect of setting it
  // once.
  if (int i = ParameterOfType(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0) params_.SetBool(i, true);
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = ParameterOfType(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0) params_.SetBool(i, false);
}
float Animator::GetFloat(std::string_view name) const {
  int i = ParameterOfType(name, AnimatorParameterType::Float, "GetFloat");
  return i < 0 ? 0.0f : params_.GetFloat(i);
}
int Animator::GetInteger(std::string_view name) const {
  int i = ParameterOfType(name, AnimatorParameterType::Int, "GetInteger");
  return i < 0 ? 0 : params_.GetInt(i);
}
bool Animator::GetBool(std::string_view name) const {
  int i = params_.Find(name);
  // Triggers are tested first, since the typed lookup below would warn about them.
  if (i >= 0 && params_.Type(i) == AnimatorParameterType::Trigger) return params_.GetBool(i);
  i = ParameterOfType(name, AnimatorParameterType::Bool, "GetBool");
  return i >= 0 && params_.GetBool(i);
}
bool Animator::HasParameter(std::string_view name) const { return params_.Find(name) >= 0; }

// --- states ---

void Animator::Request(std::string_view state, int layer, const std::function<void(AnimatorLayer&, int)>& request) {
  // A negative layer searches from the base layer up and stops at the first layer with the state.
  // A given layer is searched alone: for layer 1 the loop runs from 1 to below 2. When no layer
  // has the state, nothing is requested.
  const AnimatorController* c = layer < 0 ? Live() : LiveLayer(layer);
  if (!c) return;
  for (int l = layer < 0 ? 0 : layer; l < (layer < 0 ? c->LayerCount() : layer + 1); ++l)
    if (int s = FindState(c->Layer(l), state); s >= 0) {
      request(layers_[l], s);
      return;
    }
}

void Animator::Play(std::string_view state, int layer, std::optional<float> normalized_time) {
  Request(state, layer, [&](AnimatorLayer& l, int s) { l.RequestPlay(s, normalized_time); });
}

void Animator::CrossFade(std::string_view state, float normalized_duration, int layer, float normalized_offset) {
  Request(state, layer, [&](AnimatorLayer& l, int s) { l.RequestCrossFade(s, normalized_duration, false, normalized_offset); });
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer, float normalized_offset) {
  // The flag marks the duration as seconds: 0.25 is a quarter of a second here, but a quarter of
  // the current state's length through CrossFade.
  Request(state, layer, [&](AnimatorLayer& l, int s) { l.RequestCrossFade(s, seconds, true, normalized_offset); });
}

bool Animator::HasState(int layer, std::string_view state) const {
  const AnimatorController* c = Live();
  // Tests the range itself instead of calling LiveLayer, so asking about a layer that doesn't
  // exist gives false without a warning.
  return c && layer >= 0 && layer < c->LayerCount() && FindState(c->Layer(layer), state) >= 0;
}

int Animator::LayerCount() const {
  const AnimatorController* c = Live();
  return c ? c->LayerCount() : 0;
}

std::string Animator::LayerName(int layer) const {
  const AnimatorController* c = LiveLayer(layer);
  return c ? c->Layer(layer).name : std::string();
}

int Animator::LayerIndex(std::string_view name) const {
  const AnimatorController* c = Live();
  return c ? c->Data().FindLayer(name) : -1;
}

float Animator::LayerWeight(int layer) const { return LiveLayer(layer) ? layer_weights_[layer] : 0.0f; }

void Animator::SetLayerWeight(int layer, float weight) {
  // A weight of 1.5 is kept as 1 and -0.2 as 0. At 0 Sample leaves the layer out, but Step still
  // advances it and queues its events and hooks.
  if (LiveLayer(layer) && layer > 0) layer_weights_[layer] = std::clamp(weight, 0.0f, 1.0f);
}

AnimatorStateInfo Animator::Info(const AnimatorController& c, int layer, int state, float normalized_time) const {
  AnimatorStateInfo info;
  // A negative state means that the layer plays none, so there is no timing to look up.
  if (state < 0) return info;
  const StateTiming& t = layers_[layer].Timing(state);
  info.name = c.State(layer, state).name;
  info.full_path = c.FullPath(layer, state);
  info.short_name_hash = c.ShortHash(layer, state);
  info.full_path_hash = c.FullHash(layer, state);
  info.normalized_time = normalized_time;
  info.length = t.Length();
  info.speed = t.speed;
  info.loop = t.loop;
  return info;
}

AnimatorStateInfo Animator::CurrentStateInfo(int layer) const {
  const AnimatorController* c = LiveLayer(layer);
  if (!c) return {};
  const StatePlayback& p = layers_[layer].Current();
  return Info(*c, layer, p.state, p.time);
}

AnimatorStateInfo Animator::NextStateInfo(int layer) const {
  const AnimatorController* c = LiveLayer(layer);
  if (!c || !layers_[layer].InTransition()) return {};
  const StatePlayback& p = layers_[layer].Next();
  return Info(*c, layer, p.state, p.time);
}

bool Animator::IsInTransition(int layer) const { return LiveLayer(layer) && layers_[layer].InTransition(); }

AnimatorTransitionInfo Animator::TransitionInfo(int layer) const {
  AnimatorTransitionInfo info;
  if (!LiveLayer(layer) || !layers_[layer].InTransition()) return info;
  info.normalized_time = layers_[layer].TransitionProgress();
  info.duration = layers_[layer].TransitionDuration();
  info.any_state = layers_[layer].TransitionFromAnyState();
  return info;
}

int Animator::CurrentClipCount(int layer) const {
  const AnimatorController* c = LiveLayer(layer);
  if (!c) return 0;
  int state = layers_[layer].Current().state;
  if (state < 0) return 0;
  // Until the first Step after SetController clips_ is empty, so the controller is asked. Once
  // bound, the handle also shows whether the clip has since been destroyed.
  const AnimationClip* clip = bound_ ? clips_[c->GlobalIndex(layer, state)].Get() : c->StateClip(layer, state);
  return clip ? 1 : 0;
}

// --- the step ---

// A controller set from content (or carried into a copy) has only been stored: start it
// over here, unless code has set one meanwhile.
void Animator::OnCreate() {
  if (serial_ == 0 && controller_) SetController(controller_.Weak());
}

void Animator::OnEnable() { GetRuntime().Service<AnimationSystem>().Add(this); }

void Animator::OnDisable() {
  if (auto* system = GetRuntime().GetServices().Find<AnimationSystem>()) system->Remove(this);
}

void Animator::Bind(const AnimatorController& c) {
  bound_ = true;
  clips_.assign(c.StateCount(), {});
  slots_.assign(c.StateCount(), {});
  for (int l = 0; l < c.LayerCount(); ++l) {
    layers_[l].RefreshTimings(c);
    for (int s = 0; s < static_cast<int>(c.Layer(l).states.size()); ++s)
      if (AnimationClip* clip = c.StateClip(l, s)) {
        clips_[c.GlobalIndex(l, s)] = Ref<AnimationClip>(clip);
        slots_[c.GlobalIndex(l, s)] = bindings_.AddClip(clip->Data());
      }
  }
  // The clips of all states have been added by now, so Count below is final and the blend and the
  // written flags can be sized from it.
  bindings_.Resolve(GetObject(), GetRuntime().Service<AnimationSystem>().MaterialAccess(),
                    "Animator (" + c.GetName() + ")");
  blend_.Reset(bindings_.Count());
  written_.assign(bindings_.Count(), 0);
}

void Animator::Step(float dt) {
  const AnimatorController* c = Live();
  if (!c) return;
  // Binding waits for the first step, so objects added between SetController and that step can
  // still be found.
  if (!bound_) Bind(*c);
  // A delta of 0.02 at speed 0.5 advances the layers by 0.01. At speed 0 they are still stepped,
  // with a delta of 0.
  const float scaled = dt * speed_;
  for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
    notes_.clear();
    layers_[l].Step(scaled, *c, params_, notes_);
    for (const LayerNote& n : notes_) {
      const int g = c->GlobalIndex(l, n.state);
      // Event notes are queued even for states without behaviours, since the clip itself may hold
      // events. Enter, exit and update notes matter only to behaviours.
      if (n.kind == LayerNote::Kind::Events || !behaviours_[g].empty()) pending_.push_back(Pending{n, l});
    }
  }
  // Waits until every layer has stepped; cleared inside the loop, a trigger used by one layer
  // would be gone for the layers after it.
  params_.ResetConsumed();
  if (bindings_.Count() > 0) Sample(*c);
  // Handlers run after the pose is written, so they see this step's pose. This call must stay
  // last: a handler may destroy the animator, and no member may be read after that.
  if (!pending_.empty()) Dispatch(*c);
}

void Animator::Sample(const AnimatorController& c) {
  // Starts from the defaults and not from the last pose, so what a clip wrote earlier doesn't
  // linger once it stops playing.
  values_.assign(bindings_.Defaults().begin(), bindings_.Defaults().end());
  for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
    const AnimatorLayer& layer = layers_[l];
    const float weight = l == 0 ? 1.0f : layer_weights_[l];
    if (weight <= 0 || !layer.Current().Valid()) continue;
    const float progress = layer.InTransition() ? layer.TransitionProgress() : 0.0f;
    auto add = [&](const StatePlayback& p, float w) {
      const int g = c.GlobalIndex(l, p.state);
      const AnimationClip* clip = clips_[g].Get();
      // A state without a clip, or whose clip has been destroyed since binding, adds nothing to
      // the blend.
      if (!clip) return;
      const StateTiming& t = layer.Timing(p.state);
      // The state's time counts clip lengths: 1.25 in a 2 second clip is 2.5 seconds, which
      // WrapClipTime then maps into the clip.
      float time = WrapClipTime(static_cast<double>(p.time) * clip->Length(), clip->Length(), t.span);
      blend_.AddClip(clip->Data(), slots_[g], time, w);
    };
    // The two weights sum to 1: at progress 0.25 the source gets 0.75 and the destination 0.25.
    // Outside a transition progress is 0 and the current state gets the full weight.
    add(layer.Current(), 1 - progress);
    if (layer.InTransition()) add(layer.Next(), progress);
    // values_ carries the result from layer to layer, so the order matters: the base layer comes
    // first and later layers are folded over it.
    blend_.FoldLayer(values_, weight, written_);
  }
  bindings_.Write(values_, {});
}

void Animator::Dispatch(const AnimatorController& c) {
  // Handlers may do anything, this animator's end included: what they cause is seen
  // through handles and the serial, never through pointers kept across a call.
  // A local list: the loop must not read this animator's members once it may be gone.
  std::vector<Pending> work;
  work.swap(pending_);
  // A count and not a flag, because a handler may step this animator again and so start a dispatch
  // inside this one.
  ++dispatch_depth_;
  Ref<Animator> self(this);
  Ref<AnimatorController> controller(const_cast<AnimatorController*>(&c));
  const unsigned serial = serial_;
  // The animator is tested first, as serial_ can be read only while it lives. The serial also
  // catches a Rebind, which sets the same controller again and would pass the handle test.
  auto intact = [&] { return self.Get() && controller.Get() && serial_ == serial; };
  for (const Pending& p : work) {
    if (!intact()) break;
    const LayerNote& n = p.note;
    const int g = c.GlobalIndex(p.layer, n.state);
    if (n.kind == LayerNote::Kind::Events) {
      Ref<AnimationClip> clip_ref = clips_[g];
      const AnimationClip* clip = clip_ref.Get();
      if (!clip) continue;
      events_.clear();
      SweepClipEvents(clip->Data(), layers_[p.layer].Timing(n.state).span, n.from, n.inclusive, n.to, events_);
      // Copied, because a handler that steps this animator would refill events_ while the loop
      // runs.
      const std::vector<int> due = events_;
      const std::string clip_name = clip->GetName();
      for (int e : due) {
        // Losing the clip ends only this clip's events; the outer loop goes on with the remaining
        // notes.
        if (!intact() || !clip_ref.Get()) break;
        const ClipEvent event = clip->Data().events[e];  // a handler may destroy the clip
        FireClipEvent(GetObject(), event, clip_name);
      }
      continue;
    }
    // The time comes from the note, as the layer may have moved on to another state within the
    // same step.
    const AnimatorStateInfo info = Info(c, p.layer, n.state, n.normalized_time);
    for (std::size_t b = 0; b < behaviours_[g].size(); ++b) {
      if (!intact()) break;
      StateBehaviour* behaviour = behaviours_[g][b].get();
      const char* hook = n.kind == LayerNote::Kind::Enter ? "OnStateEnter"
                         : n.kind == LayerNote::Kind::Exit ? "OnStateExit"
                                                           : "OnStateUpdate";
      GetRuntime().Guard(this, hook, [&] {
        if (n.kind == LayerNote::Kind::Enter)
          behaviour->OnStateEnter(*this, info, p.layer);
        else if (n.kind == LayerNote::Kind::Exit)
          behaviour->OnStateExit(*this, info, p.layer);
        else
          behaviour->OnStateUpdate(*this, info, p.layer);
      });
    }
  }
  if (self.Get()) {
    work.clear();
    if (pending_.empty()) pending_.swap(work);  // keeps the capacity for the next step
    // A nested dispatch lowers the depth from 2 to 1 and leaves retired_ alone, since a behaviour
    // in it may still be running further up the stack. The outermost one reaches 0 and frees them.
    if (--dispatch_depth_ == 0) retired_.clear();
  }
}

}  // namespace eng
