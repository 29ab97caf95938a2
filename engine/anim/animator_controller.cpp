/*
 * Joins controller data with the clips, paths and hashes of its states, and derives from both how
 * each state plays. Create resolves the data before building the asset; BindClips then fills in
 * clips by path, and Timing reads whichever clip is set at the time of the call.
 */
#include "engine/anim/animator_controller.h"

#include <zlib.h>

#include "engine/anim/animator_state_info.h"
#include "engine/core/runtime.h"

namespace eng {

// CRC-32 of the bytes, reinterpreted as signed, so hashes can be negative: 0xFFFFFFFF becomes -1.
int AnimatorHash(std::string_view name) {
  uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(name.data()), static_cast<uInt>(name.size()));
  return static_cast<int>(static_cast<std::uint32_t>(crc));
}

AnimatorController::AnimatorController(AnimatorControllerData data) : data_(std::move(data)) {
  for (const AnimatorLayerData& layer : data_.layers) {
    // Recorded before the layer's states are added: layers of 3 and 2 states start at 0 and 3, so
    // state 1 of layer 1 has global index 4.
    layer_start_.push_back(static_cast<int>(states_.size()));
    for (const AnimatorStateData& s : layer.states) {
      StateExtra extra;
      extra.full_path = layer.name + "." + s.name;
      extra.short_hash = AnimatorHash(s.name);
      extra.full_hash = AnimatorHash(extra.full_path);
      states_.push_back(std::move(extra));
    }
  }
}

Ref<AnimatorController> AnimatorController::Create(Runtime& rt, AnimatorControllerData data) {
  std::string error;
  const bool resolved = data.Resolve(error);
  if (!Check(resolved, "AnimatorController: " + error, LogLevel::Error, data.name)) return {};
  return Ref<AnimatorController>(
      static_cast<AnimatorController*>(rt.Store().Insert(std::make_unique<AnimatorController>(std::move(data)))));
}

void AnimatorController::SetStateClip(int layer, int state, Ref<AnimationClip> clip) {
  states_.at(GlobalIndex(layer, state)).clip = clip.Get();
}

bool AnimatorController::BindClips(const std::function<Ref<AnimationClip>(const std::string& path)>& find,
                                   std::string& error) {
  bool ok = true;
  for (int l = 0; l < LayerCount(); ++l)
    for (int s = 0; s < static_cast<int>(Layer(l).states.size()); ++s) {
      const std::string& path = State(l, s).clip;
      if (path.empty()) continue;
      Ref<AnimationClip> clip = find(path);
      if (!clip && ok) {
        error = "the state " + FullPath(l, s) + " names the clip \"" + path + "\", which was not found";
        ok = false;
      }
      // Also runs when nothing was found, which clears any clip the state had before.
      SetStateClip(l, s, clip);
    }
  return ok;
}

StateTiming AnimatorController::Timing(int layer, int state) const {
  const AnimatorStateData& s = State(layer, state);
  StateTiming t;
  t.speed = s.speed;
  t.clip_length = s.length;
  WrapMode wrap = WrapMode::Default;
  if (const AnimationClip* clip = StateClip(layer, state)) {
    t.clip_length = clip->Length();
    wrap = clip->GetWrapMode();
  }
  // The state's own setting wins over the clip's wrap mode. A ping-pong clip with loop set to
  // false is clamped, and a clip of another mode with loop set to true repeats from its start.
  t.loop = s.loop.value_or(wrap == WrapMode::Loop || wrap == WrapMode::PingPong);
  t.span = !t.loop ? ClipSpan::Clamp : wrap == WrapMode::PingPong ? ClipSpan::PingPong : ClipSpan::Loop;
  return t;
}

}  // namespace eng
