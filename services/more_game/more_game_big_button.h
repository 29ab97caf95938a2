#pragma once
// MoreGameBigButton: a big more-games button. Its creation raises the framework's
// more-games-shown event and its destruction the hidden one, so every big button that enters
// a scene is matched by one hidden event; at start it shows its Chinese or English picture.

#include "engine/canvas/canvas_image.h"

class MoreGameBigButton : public eng::Component {
  ENG_COMPONENT(MoreGameBigButton, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<MoreGameBigButton>& b);

  eng::Ref<eng::CanvasRawImage> zh;
  eng::Ref<eng::CanvasRawImage> en;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
};
