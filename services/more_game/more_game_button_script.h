#pragma once
// MoreGameButtonScript: a more-games button with a Chinese and an English picture; the data
// for a click (the page's OnClick, a default icon and address, its sounds) comes with it.

#include <functional>
#include <string>

#include "engine/canvas/canvas_image.h"
#include "engine/render/texture.h"
#include "engine/res/asset_field.h"
#include "engine/res/basic_assets.h"

class MoreGameButtonScript : public eng::Component {
  ENG_COMPONENT(MoreGameButtonScript, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<MoreGameButtonScript>& b);

  eng::Ref<eng::CanvasRawImage> zh;
  eng::Ref<eng::CanvasRawImage> en;
  std::function<void()> OnClick;  // set by the more-games page
  eng::AssetRef<eng::Texture2D> DefaultIcon;
  std::string DefaultURL;  // opened when the page has no data
  eng::AssetRef<eng::AudioClipAsset> clickSound;
  eng::AssetRef<eng::AudioClipAsset> popupSound;

  // Shows zh exactly when the language is Chinese, en otherwise. onClickClose is unused.
  MoreGameButtonScript* Show(const std::function<void()>& onClickClose);
  // Deactivates the button's object.
  MoreGameButtonScript* Hide();
  // Does nothing.
  void SetupUI(eng::Object* /*go*/, const std::function<void()>& /*getTexAction*/,
               const std::function<void()>& /*onClickClose*/) {}
};

// Shows zh exactly when the language is Chinese and en otherwise (either may be missing).
void ShowLanguagePicture(const eng::Ref<eng::CanvasRawImage>& zh, const eng::Ref<eng::CanvasRawImage>& en);
