#pragma once
// EffectEvent: the photo scene's effects. An item shows its effect under "Art/effectRoot"
// (the one shown before goes; the same one again switches it off); item 4 switches the
// hand props "photo005" of both hands on or off instead.

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/res/asset.h"
#include "engine/res/asset_field.h"
#include "engine/res/template_asset.h"
#include "scenes/date/photo/event_base.h"

class EffectEvent : public EventBase {
  ENG_COMPONENT(EffectEvent, EventBase)
 public:
  static constexpr const char* kVoice = "P014:008";
  static constexpr int kHandProps = 4;
  static constexpr const char* kHandProp = "photo005";

  static void Describe(eng::TypeBuilder<EffectEvent>& b);

  eng::Ref<eng::Object> effectRoot;
  eng::Ref<eng::Object> mEffect;
  std::vector<eng::AssetRef<eng::TemplateAsset>> effectList;
  eng::Ref<eng::Object> handL;
  eng::Ref<eng::Object> handR;
  int lastIndex = -1;

  void ExeOrder(int index) override;
  // The name a copy of item i gets: the last part of its template's path.
  std::string EffectName(int index) const;

 protected:
  void OnStart() override;

 private:
  void SetHandProps(bool on);
  bool HandPropsOn() const;
  void DropEffect();
};
