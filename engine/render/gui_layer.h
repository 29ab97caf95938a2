#pragma once
// Marks a camera that also draws the legacy immediate-mode on-screen text (frame counters,
// debug overlays). It carries no state: its presence is the setting.

#include "engine/core/component.h"

namespace eng {

class GuiLayer final : public Component {
  ENG_COMPONENT(GuiLayer, Component)
 public:
  static void Describe(TypeBuilder<GuiLayer>&) {}
};

}  // namespace eng
