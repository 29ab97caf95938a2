/*
 * Plays the scale animations that open and close a dialog object. Both calls stop the object's
 * running tweens, take its present scale as the reference and end in the callback built by Done.
 * That callback alone deactivates the object after hiding, so it stays active while it shrinks.
 */
#include "widgets/buttons/yx_action.h"

#include "engine/core/object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_manager.h"

namespace {

// Calls back with the object while it lives.
eng::Tween::Callback Done(eng::Object* go, YxAction::OnActionDialogCompleteDelegate call, bool hide, eng::Vec3 scale) {
  const eng::Ref<eng::Object> ref(go);
  return [ref, call, hide, scale] {
    eng::Object* o = ref.Get();
    if (!o) return;
    // After hiding, the object is switched off first and then gets its scale back, so the jump in
    // size is not seen and the next show starts from the full size.
    if (hide) {
      o->SetActive(false);
      o->GetTransform().SetLocalScale(scale);
    }
    if (call) call(o);
  };
}

}  // namespace

void YxAction::ActionShowDialog(eng::Object* go, DialogAnimationType type,
                                OnActionDialogCompleteDelegate onCompleteCallback) {
  if (!go) return;
  eng::TweenManager& tweens = eng::TweenManager::Of(go->GetRuntime());
  tweens.Kill(go, eng::TweenMatch::Target);
  const eng::Vec3 s = go->GetTransform().LocalScale();
  // From scale 1 the dialog starts at 0.3 and either springs to 1 in 0.6 s or goes through 1.2 and
  // 0.8 to 1 in 0.4 s.
  go->GetTransform().SetLocalScale(s * 0.3f);
  if (type == DialogAnimationType::ScaleEaseBack) {
    tweens.Scale(go, s, 0.6f).SetEase(eng::Ease::OutBack).OnComplete(Done(go, onCompleteCallback, false, s));
  } else {
    eng::Sequence& seq = tweens.NewSequence();
    seq.Append(tweens.Scale(go, s * 1.2f, 0.2f)).Append(tweens.Scale(go, s * 0.8f, 0.1f)).Append(tweens.Scale(go, s, 0.1f));
    seq.OnComplete(Done(go, onCompleteCallback, false, s));
  }
  // Activated last, so the dialog first appears at its small starting scale.
  if (!go->ActiveSelf()) go->SetActive(true);
}

void YxAction::ActionHideDialog(eng::Object* go, DialogAnimationType type,
                                OnActionDialogCompleteDelegate onCompleteCallback) {
  if (!go) return;
  eng::TweenManager& tweens = eng::TweenManager::Of(go->GetRuntime());
  tweens.Kill(go, eng::TweenMatch::Target);
  const eng::Vec3 s = go->GetTransform().LocalScale();
  if (type == DialogAnimationType::ScaleEaseBack) {
    tweens.Scale(go, s * 0.1f, 0.4f).SetEase(eng::Ease::InBack).OnComplete(Done(go, onCompleteCallback, true, s));
  } else {
    eng::Sequence& seq = tweens.NewSequence();
    // A scale of 1 swells to 1.3, then shrinks to 0.1, in 0.4 s altogether; Done puts the 1 back.
    seq.Append(tweens.Scale(go, s * 1.3f, 0.2f)).Append(tweens.Scale(go, s * 0.1f, 0.2f));
    seq.OnComplete(Done(go, onCompleteCallback, true, s));
  }
}
