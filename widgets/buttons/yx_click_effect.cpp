/*
 * Tints the object and its children on press and fades them back on release or at the start of a
 * drag. OnPress and OnDragStart both lead to PressEffectOn or PressEffectOff, which share one flag
 * telling whether the press tint is in force. Repeated presses, or a drag followed by the release,
 * therefore act once. Each direction kills the object's tweens before starting its own, so an
 * unfinished fade cannot overwrite the new colour.
 */
#include "widgets/buttons/yx_click_effect.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_widget.h"
#include "widgets/yx_gui_tools.h"

void YxClickEffect::Describe(eng::TypeBuilder<YxClickEffect>& b) {
  b.Field("PressDownColor", &YxClickEffect::PressDownColor).Field("PressUpColor", &YxClickEffect::PressUpColor);
  b.Method("OnPress", &YxClickEffect::OnPress).Method("OnDragStart", &YxClickEffect::OnDragStart);
}

void YxClickEffect::OnPress(bool isDown) {
  if (isDown)
    PressEffectOn();
  else
    PressEffectOff();
}

void YxClickEffect::OnDragStart() { PressEffectOff(); }

void YxClickEffect::PressEffectOn() {
  if (m_isPressEffectOn) return;
  // Set before the try block, so a throw below still leaves a state from which the release runs.
  m_isPressEffectOn = true;
  try {
    eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
    tweens.Kill(&GetObject(), eng::TweenMatch::Target);
    // A zero-length tween completed in place sets the colour within this call instead of fading to
    // it.
    tweens.ColorWithChildren(&GetObject(), PressDownColor, 0.0f).Complete();
    // Widgets take their colour on their own, not through the renderer colour tween.
    for (eng::UiWidget* w : GetObject().GetComponentsInChildren<eng::UiWidget>(true)) {
      // The kill above matches the object as target; a tween whose target is the widget itself
      // needs its own kill.
      tweens.Kill(w, eng::TweenMatch::Target);
      w->SetColor(PressDownColor);
    }
  } catch (const std::exception& e) {
    eng::LogInfo(std::string("YxClickEffect: ") + e.what());  // the colour is only a nicety
  }
}

void YxClickEffect::PressEffectOff() {
  if (!m_isPressEffectOn) return;
  m_isPressEffectOn = false;
  try {
    eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
    tweens.Kill(&GetObject(), eng::TweenMatch::Target);
    tweens.ColorWithChildren(&GetObject(), PressUpColor, kReleaseTime);
    YxGuiTools::TintToChildren(&GetObject(), PressUpColor, kReleaseTime);
  } catch (const std::exception& e) {
    eng::LogInfo(std::string("YxClickEffect: ") + e.what());
  }
}
