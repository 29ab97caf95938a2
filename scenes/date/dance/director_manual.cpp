/*
 * Lets the player compose a dance and records it. startDance stores the given order in roleXML,
 * where the base class reads it back; dance() serves both the preview of one move and the dance
 * itself, told apart by reset. While the dance runs, playParticle adds the effect switches to the
 * same record and PrincessCompleteDance takes the capture, and saveData hands record, look and
 * capture to the slot code.
 */
#include "scenes/date/dance/director_manual.h"

#include "characters/animation/custom_animator.h"
#include "characters/materials/material_replace.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/render/texture.h"
#include "framework/timers/schedule.h"
#include "scenes/date/dance/dance_slot.h"
#include "scenes/date/dance/role_xml.h"
#include "scenes/date/dance/scene_manual.h"
#include "scenes/date/dance/user_control_ai.h"
#include "toolkit/effects/shader_effect.h"
#include "toolkit/screen_capture.h"
#include "widgets/progress/radio_slider.h"
#include "widgets/progress/thumb_follow.h"

void DirectorManual::Describe(eng::TypeBuilder<DirectorManual>& b) { b.Field("replace", &DirectorManual::replace); }

void DirectorManual::OnStart() {
  DirectorBase::OnStart();
  if (!replace) eng::LogWarning("replace null");
  // The scene is needed only for the sliders of the bar; without it the dance runs the same.
  if (eng::Object* o = GetRuntime().Find("PBase/SceneManual")) sceneManual = o->GetComponent<SceneManual>();
}

void DirectorManual::OnDestroy() {
  if (captureTex) GetRuntime().DestroyImmediate(captureTex.Get());
}

void DirectorManual::startDance(const std::vector<int>& order, int) {
  if (roleXML) roleXML->savedType.orderList = order;
  CameraTarget("TurnToPrince");
  TurnToNormal();
  // This timer and the next are both set now, so the couple is placed at 0.5 s and the walk-in
  // starts at 1.0 s, half a second later.
  After(0.5f, [this] {
    if (princess) princess->SetPosition(getTarget("PrincessOrigin"));
    if (prince) prince->SetPosition(getTarget("PrincePos"));
    if (replace) {
      if (auto* swap = replace->GetObject().GetComponent<MaterialReplace>()) swap->ReplaceAllMaterial();
      replace->timeEffect = false;
    }
  });
  After(1.0f, [this] {
    PlayDanceMusic();
    StartWalkIn();
  });
}

void DirectorManual::dance(int index, bool reset) {
  if (!HasClip(index)) {
    // The skip waits for a timer because PrincessCompleteDance plays the camera move after dance()
    // returns. With the order {3, 9, 5} and no clip for 9, a direct call would start move 5 and
    // its camera, and the outer call would then put the camera move of 9 over it.
    eng::LogError("DanceScene: no clip for the move " + std::to_string(index) + " in AniList");
    // Skipped in the dance as if it had been danced, so the dance always ends.
    if (!reset) After(0.0f, [this] { PrincessCompleteDance(nullptr); });
    return;
  }
  eng::Ref<DirectorManual> self(this);
  // A preview: both dancers report to DesignCall, which turns the rim light off and gives each its
  // pose back, and princessDanceIndex stays as it is.
  if (reset) {
    if (replace) replace->RegulateRim(true);
    auto done = [self](CustomAnimator* a) {
      if (self) self->DesignCall(a);
    };
    Play(princess.Get(), index, done);
    Play(prince.Get(), index, done);
    return;
  }
  Play(princess.Get(), index, [self](CustomAnimator* a) {
    if (self) self->PrincessCompleteDance(a);
  });
  Play(prince.Get(), index);
  if (SceneManual* manual = sceneManual.Get()) {
    // The slot at princessDanceIndex belongs to the current move, as the order lists the bar's
    // moves from the first slot on.
    const auto& slots = manual->barItemList;
    if (princessDanceIndex < static_cast<int>(slots.size()) && slots[static_cast<std::size_t>(princessDanceIndex)])
      if (auto* slider = slots[static_cast<std::size_t>(princessDanceIndex)]->GetComponentInChildren<RadioSlider>(true))
        slider->doAnimation();
  }
}

void DirectorManual::DesignCall(CustomAnimator* animator) {
  if (replace) replace->RegulateRim(false);
  if (animator) animator->PlayAnimation("Dance", -4, nullptr);
}

void DirectorManual::KeepCapture() {
  eng::Texture2D* kept = YxUtils::CaptureScreen(false, -1);
  // A failed capture keeps the earlier one, since the old copy is destroyed only after this check.
  if (!kept) return;
  if (captureTex) GetRuntime().DestroyImmediate(captureTex.Get());
  eng::Texture2D* copy = eng::Texture2D::Create(GetRuntime(), kept->Width(), kept->Height(), kept->Format(), false,
                                                "DanceCapture");
  copy->MutableImage() = kept->GetImage();
  captureTex = copy;
}

void DirectorManual::PrincessCompleteDance(CustomAnimator* animator) {
  // Tested before the base raises the index, so it refers to the move just ended: with 5 moves 5 /
  // 2 = 2, the third move; with a single move 0, that move itself.
  if (videoIndex == -1 && princessDanceIndex == static_cast<int>(Order().size()) / 2) KeepCapture();
  DirectorBase::PrincessCompleteDance(animator);
}

void DirectorManual::playParticle(const std::string& name) {
  DirectorBase::playParticle(name);
  // Records that the effect was switched, not whether it went on or off, so a replay gives the
  // same picture only from the same starting state.
  if (roleXML) roleXML->savedType.typeList.emplace_back(schedule ? schedule->time : 0.0f, name);
}

void DirectorManual::DoFirework() {
  if (prince) prince->target = getTarget("PrincessWatch");
  if (princess) princess->target = getTarget("PrincessWatch");
  PlayCameraAni("Black");
  // Both timers count from this call: the couple is in place at 1.2 s, 0.3 s before the camera
  // switches to them.
  After(1.2f, [this] {
    if (prince) prince->SetPosition(getTarget("PrincessWatch"));
    if (princess) princess->SetPosition(getTarget("PrincessWatch"));
    Play(prince.Get(), 10);
    Play(princess.Get(), 10);
  });
  After(1.5f, [this] {
    SwitchCameraTo("FireworkCamera");
    PlayCameraAni("Light");
    Raise("showNextButton");
  });
}

bool DirectorManual::saveData() {
  if (!roleXML) return false;
  // True means that the save was accepted; the files are written afterwards. A null capture is
  // allowed.
  return dance_slot::Save(*roleXML, princess.Get(), captureTex.Get());
}
