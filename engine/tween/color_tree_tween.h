#pragma once
// ColorTreeTween: the colour of every TweenColorTarget component of an object and all
// below it (inactive included), each from the colour it had when the tween started. Made
// by TweenManager::ColorWithChildren; SetColorWithChildren sets such colours at once.

#include <vector>

#include "engine/core/entity.h"
#include "engine/math/color.h"
#include "engine/tween/tween.h"

namespace eng {

class Object;

class ColorTreeTween final : public Tween {
 public:
  ColorTreeTween(TweenManager& manager, Object& root, Color end, float duration);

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
  std::vector<Part> parts_;
};

// Sets the colour of every TweenColorTarget of the object and all below it, now.
void SetColorWithChildren(Object* root, Color color);

}  // namespace eng
