#pragma once
// VnSnapshot: the photo preview of a scene. It shows a capture in its frame with a camera
// flash and hides it again; the preview created last is VnSnapshot::Current, through which
// the scenes reach it. Template layout (children of its object): "MaskTexture", a texture
// widget behind the frame; "SnapshotBg", the frame, whose direct children named "Button..."
// are the buttons; "SnapshotBg/SnapshotTexture", the texture widget of the picture.
//
// States: hidden -> flashing (the fade runs, the mask is there but almost invisible, the
// cross-promotion object hidden) -> shown 0.3 s after the flash (mask opaque, frame with
// picture and buttons) -> hidden by "ButtonClose".

#include <string>

#include "engine/core/component.h"
#include "engine/res/asset.h"
#include "engine/res/basic_assets.h"
#include "engine/ui/ui_texture.h"

namespace eng {
class Texture;
}
class YxScreenFade;

class VnSnapshot : public eng::Component {
  ENG_COMPONENT(VnSnapshot, eng::Component)
 public:
  static constexpr float kFlashTime = 0.5f;
  static constexpr float kShowDelay = 0.3f;
  static constexpr float kHiddenMaskAlpha = 0.01f;

  static void Describe(eng::TypeBuilder<VnSnapshot>& b);

  // The preview created last in this run; none once it is destroyed.
  static VnSnapshot* Current();

  // Receives the button's name by message on every button click (template data).
  eng::Ref<eng::Object> ButtonClickTarget;
  std::string ButtonClickTargetMethod;
  eng::AssetRef<eng::AudioClipAsset> ButtonClickAudioClip;  // played on every click

  // Shows the texture in the frame, stretched to its proportions, after the flash.
  void ShowSnapshot(eng::Texture* texture);
  // Hides mask and frame and shows the cross-promotion object again.
  void CloseSnapshot();
  // Shows or hides the object "MoreGame" when it carries a canvas (found once, kept until
  // the preview closes).
  void ShowMG(bool sw);
  // Bound to every "Button" child of the frame at creation.
  void OnButtonClick();
  // Called by name 0.3 s after the flash: mask opaque, frame shown.
  void SetSnapshotVisible();
  // The flash's completion: the fade is released, the frame shown 0.3 s later.
  void OnCameraEffectComplete(YxScreenFade* fade);

  int TextureMaxWidth() const { return m_textureMaxWidth; }
  int TextureMaxHeight() const { return m_textureMaxHeight; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  eng::Ref<eng::Object> m_snapshotBgTransform;
  eng::Ref<eng::Object> m_snapshotTransform;
  eng::Ref<eng::UiTexture> m_snapshotUITexture;
  int m_textureMaxWidth = 0;
  int m_textureMaxHeight = 0;
  eng::Vec3 m_snapshotBgDefaultScale{1.0f};
  eng::Ref<eng::Object> m_maskSprite;
  eng::Ref<eng::Object> moreGameBtn;
};
