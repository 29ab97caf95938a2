#pragma once
// IconScript: a cycling more-games icon. Every INTERVAL seconds (at once in its first frame)
// it asks its texture function for a promoted game and blends from the picture shown to that
// game's icon through its own copy of the raw image's material: "_MainTex" to "_ToTex" by
// "_Progress", which grows by one a second from the change. `newIcon` shows while the game
// shown is new. The textures it is handed stay their suppliers' (the manager's caches, the
// resources): it releases none of them, only its material copy.

#include <functional>
#include <optional>

#include "engine/canvas/canvas_image.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "services/promote/promote_models.h"

class IconScript : public eng::Component {
  ENG_COMPONENT(IconScript, eng::Component)
 public:
  static constexpr float INTERVAL = 3.0f;
  static constexpr float kFirstT = 11.0f;  // past INTERVAL: the first frame changes at once

  static void Describe(eng::TypeBuilder<IconScript>& b);

  using TextureAction = std::function<std::optional<MoreGame::DisplayModel>()>;

  eng::Ref<eng::Object> newIcon;  // shown while the current game is new
  TextureAction mGetTextureAction;
  float t = kFirstT;  // seconds since the last change
  float p = 0.0f;     // blend progress

  // Stores the texture function and the default icon, and shows the default icon at once.
  void SetAction(TextureAction action, eng::Texture2D* defaultIcon);
  // Starts the blend to the next game's icon; a missing record, icon or icon name changes nothing.
  void ChangeTexture();
  // Asks the texture function and drops its answer: a tap opens nothing.
  void OnClicked();

  eng::Material* Material() const { return mMat.Get(); }
  eng::Texture2D* MainTex() const { return mainTex.Get(); }
  eng::Texture2D* TargetTex() const { return targetTex.Get(); }

 protected:
  void OnFrame() override;
  void OnDestroy() override;

 private:
  eng::CanvasRawImage* RawImage() const { return GetObject().GetComponent<eng::CanvasRawImage>(); }

  eng::Ref<eng::Texture2D> _defaultIcon;
  eng::Ref<eng::Texture2D> targetTex;  // blended to
  eng::Ref<eng::Texture2D> mainTex;    // blended from
  eng::Ref<eng::Material> mMat;        // the private copy given to the raw image
  bool mNoMaterialTold = false;
};
