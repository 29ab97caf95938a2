/*
 * Hooks the object's button at start and answers its clicks with an animation and a sound, each
 * under its own switch. The two are independent, so a missing clip does not silence the sound.
 */
#include "widgets/buttons/button_effect.h"

#include <string>

#include "engine/anim/animation_clip.h"
#include "engine/anim/clip_player.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/res/resources.h"
#include "engine/ui/ui_button.h"
#include "framework/utils/common.h"

void ButtonEffect::Describe(eng::TypeBuilder<ButtonEffect>& b) {
  b.Field("NeedSoundEffect", &ButtonEffect::NeedSoundEffect).Field("NeedAnimation", &ButtonEffect::NeedAnimation);
  b.Method("OnButtonEffect", &ButtonEffect::OnButtonEffect);
}

void ButtonEffect::OnStart() {
  if (auto* button = GetObject().GetComponent<eng::UiButton>()) button->on_click.Add(this, "OnButtonEffect");
}

void ButtonEffect::OnButtonEffect() {
  if (NeedAnimation) {
    auto* player = GetObject().GetComponent<eng::ClipPlayer>();
    // The player is added on the first animated click and found again on later ones. If the clip
    // fails to load, no player is added, so the next click tries and warns again.
    if (!player) {
      auto* clip = eng::Resources::Of(GetRuntime()).Load<eng::AnimationClip>(kClipPath);
      if (clip) {
        player = GetObject().AddComponent<eng::ClipPlayer>();
        // Automatic play is turned off so that only the call below starts the pulse.
        player->SetPlayAutomatically(false);
        player->SetClip(eng::Ref<eng::AnimationClip>(clip));
        player->AddClip(eng::Ref<eng::AnimationClip>(clip), kClipName);
      } else {
        eng::LogWarning("ButtonEffect: no press animation at \"" + std::string(kClipPath) + "\"");
      }
    }
    if (player && player->Clip()) player->Play();
  }
  if (NeedSoundEffect) Common::PlaySoundEffect(kSound);
}
