#pragma once
// UIDepth: at start, puts its object's subtree into a fixed drawing order: the object's canvas
// overrides its sorting with `order`; without a canvas, every renderer of the object and its
// active descendants takes `order` as its sorting order.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/renderer.h"

class UIDepth : public eng::Component {
  ENG_COMPONENT(UIDepth, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<UIDepth>& b);

  int order = 100;
  // Gives the object a canvas rectangle transform first when it has none.
  bool autoAddRectTransform = false;
  std::vector<eng::Ref<eng::Renderer>> renders;  // filled at start (without a canvas)

 protected:
  void OnStart() override;
};
