#pragma once
// StaticSplash: a still start-up picture over everything else and across scene loads, from
// "Default-Landscape.png" or "Default-Portrait.png" (by the screen's shape) in a folder of
// the packaged assets, until Hide fades it out. One splash at a time; a hidden one is
// forgotten at once, so a new one may show while the old one still fades.
//
// The picture is read on the spot while the splash is made: a packaged file behind an
// address is waited for up to 3 s of real time. Without a picture the splash is a plain quad
// covering the view.

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace eng {
class Texture2D;
}

namespace VENKO {

class StaticSplash : public eng::Component {
  ENG_COMPONENT(StaticSplash, eng::Component)
 public:
  static constexpr float kReadLimitSeconds = 3.0f;

  // Shows the splash from the folder splashPath (relative to the packaged assets); an error
  // when one is on screen already.
  static void Show(std::string_view splashPath);
  // Fades the shown splash out (0.3 s after 0.15 s) and removes it; an error without one.
  static void Hide();

  // The splash on screen (none while none is, or once it was hidden).
  static StaticSplash* sLastStaticSplash();
  // The folder of the pictures, as last given to Show.
  static const std::string& sLastSplashPath();

  eng::Object* SplashQuad() const { return mSplashQuad.Get(); }

 protected:
  void OnCreate() override;

 private:
  static eng::Texture2D* LoadSplashTexture();

  eng::Ref<eng::Object> mSplashQuad;
};

}  // namespace VENKO
