#pragma once
// The widget toolkit's share of a camera render: every active widget on a layer the camera
// draws, as a draw item of the renderer (its triangles in world space over its atlas's
// picture, or its sprite's name where there is none, a label's text in its rectangle).

#include "engine/core/runtime.h"
#include "engine/render/widget_draw.h"

namespace eng {

class UiWidgetDraws final : public WidgetDrawSource {
 public:
  explicit UiWidgetDraws(Runtime& rt) : rt_(rt) {}
  void CollectWidgetDraws(const Camera& camera, std::vector<WidgetDrawItem>& out) override;

 private:
  Runtime& rt_;
};

}  // namespace eng
