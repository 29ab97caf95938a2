/*
 * Puts a press and a release handler on an object's event listener, with the click reported from
 * the completion of the release's scale tween. The handlers and that callback reach the object
 * through a Ref and check it, since it may be gone by the time they run.
 */
#include "widgets/click_extensions.h"

#include <memory>

#include "engine/core/check.h"
#include "engine/core/ref.h"
#include "engine/tween/tween_manager.h"

namespace ContainerCoreMain {

void Extensions::OnUpClick(eng::Object* go, VENKO::MODULE::EventTriggerListener::VoidDelegate onClick, bool doScale) {
  using VENKO::MODULE::EventTriggerListener;
  EventTriggerListener* listener = EventTriggerListener::Get(go);
  if (!eng::Check(listener != nullptr, "Extensions.OnUpClick: no object")) return;
  static constexpr const char* kTweenId = "common_button_rotate";
  eng::Ref<eng::Object> target(go);
  auto press = [target, doScale](eng::Object*, eng::PointerEventData&) {
    eng::Object* o = target.Get();
    // Without doScale the press does nothing, but the release still runs its tween, because the
    // click hangs on that tween's completion.
    if (!doScale || !o) return;
    eng::TweenManager::Of(o->GetRuntime()).Scale(o, 0.8f, 0.1f).SetEase(eng::Ease::InBack).SetId(kTweenId);
  };
  auto release = [target, onClick = std::move(onClick)](eng::Object*, eng::PointerEventData& data) {
    eng::Object* o = target.Get();
    if (!o) return;
    // The event data is the event system's and changes after this call: the click gets a copy.
    auto kept = std::make_shared<eng::PointerEventData>(data);
    eng::TweenManager::Of(o->GetRuntime())
        .Scale(o, 1.0f, 0.1f)
        .SetEase(eng::Ease::OutBack)
        .SetDelay(0.1f)
        .SetId(kTweenId)
        .OnComplete([target, onClick, kept] {
          if (eng::Object* live = target.Get(); live && onClick) onClick(live, *kept);
        });
  };
  listener->SetCommonClick(press, release);
}

}  // namespace ContainerCoreMain
