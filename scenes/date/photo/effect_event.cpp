/*
 * Keeps at most one effect copy, held in mEffect, and treats the hand props as an alternative to
 * it. ExeOrder handles the hand props first, then finds the item's name, compares it with the
 * shown copy and replaces or removes that copy. lastIndex records the last choice carried out,
 * which tells the next one whether the hand props need switching off.
 */
#include "scenes/date/photo/effect_event.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/res/instantiate.h"

void EffectEvent::Describe(eng::TypeBuilder<EffectEvent>& b) {
  b.Field("effectList", &EffectEvent::effectList).Field("handL", &EffectEvent::handL).Field("handR", &EffectEvent::handR);
}

void EffectEvent::OnStart() {
  EventBase::OnStart();
  effectRoot = GetRuntime().Find("Art/effectRoot");
  if (!effectRoot) eng::LogError("PhotoScene: no \"Art/effectRoot\"; effects show at the scene's root");
}

std::string EffectEvent::EffectName(int i) const {
  // An index outside the list or an unset entry gives an empty name, which ExeOrder takes as no
  // effect.
  if (i < 0 || i >= static_cast<int>(effectList.size()) || !effectList[static_cast<std::size_t>(i)]) return {};
  const std::string& path = effectList[static_cast<std::size_t>(i)]->Path();
  const std::size_t slash = path.rfind('/');
  // "a/b/spark" gives "spark"; a path without a slash is used whole.
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void EffectEvent::ExeOrder(int i) {
  VoiceChance(kVoice);
  // Tested before the list lookup, so item 4 needs no entry in effectList.
  if (i == kHandProps) {
    DropEffect();
    SetHandProps(!HandPropsOn());
    lastIndex = i;
    return;
  }
  const std::string name = EffectName(i);
  if (name.empty()) {
    eng::LogError("PhotoScene: no effect for item " + std::to_string(i));
    // Returns before anything is dropped, so the shown effect and lastIndex stay as they were.
    return;
  }
  if (eng::Object* shown = mEffect.Get()) {
    if (shown->GetName() == name) {
      DropEffect();  // the same effect again: off
      lastIndex = i;
      return;
    }
    DropEffect();
  } else if (lastIndex == kHandProps) {
    SetHandProps(false);
  }
  eng::Object* copy = eng::Instantiate(GetRuntime(), *effectList[static_cast<std::size_t>(i)].Get());
  if (copy) {
    // The repeat test above compares object names, so the copy must carry exactly the name from
    // EffectName.
    copy->SetName(name);
    if (eng::Object* root = effectRoot.Get()) copy->SetParent(root, true);
    mEffect = copy;
  }
  lastIndex = i;
}

void EffectEvent::DropEffect() {
  if (eng::Object* shown = mEffect.Get()) GetRuntime().Destroy(shown);
  mEffect = nullptr;
}

bool EffectEvent::HandPropsOn() const {
  // The left hand stands for both, since SetHandProps switches the two together.
  eng::Object* prop = handL ? handL->FindChild(kHandProp) : nullptr;
  return prop && prop->ActiveSelf();
}

void EffectEvent::SetHandProps(bool on) {
  for (const eng::Ref<eng::Object>& hand : {handL, handR}) {
    eng::Object* prop = hand ? hand->FindChild(kHandProp) : nullptr;
    if (prop) prop->SetActive(on);
    else eng::LogError(std::string("PhotoScene: a hand has no \"") + kHandProp + "\"");
  }
}
