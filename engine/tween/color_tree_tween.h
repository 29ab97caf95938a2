#pragma once
// ColorTreeTween: the colour (or only the alpha) of every TweenColorTarget component of an
// object and all below it (inactive included), each from the colour it had when the tween
// started. Made by TweenManager::ColorWithChildren and AlphaWithChildren;
// SetColorWithChildren sets such colours at once.

#include <vector>

#include "engine/core/entity.h"
#include "engine/math/color.h"
#include "engine/tween/tween.h"

namespace eng {

class Object;

class ColorTreeTween final : public Tween {
 public:
  // With `alpha_only`, only the end's alpha counts; each part keeps its own colour.
  ColorTreeTween(TweenManager& manager, Object& root, Color end, bool alpha_only, float duration);

 private:
  void Startup() override;
  void Render(int loop, float t, bool jump) override;

  struct Part {
    EntityId component;
    Color start;
    Color end;
  };
  EntityId root_;
  Color given_;
  bool alpha_only_;
  std::vector<Part> parts_;
};

// Sets the colour of every TweenColorTarget of the object and all below it, now.
void SetColorWithChildren(Object* root, Color color);

}  // namespace eng
