#pragma once
// The banner offset step's widgets in the game's own widget toolkit: the mask "AdsMask" and
// the anchored "Screen_" objects under the scene's "UI Root". Installed where the game is
// assembled (InstallWidgetAdsLayout); without a "UI Root" there is nothing to move.

#include "engine/core/runtime.h"
#include "framework/native/ads_layout.h"

class WidgetAdsLayout : public AdsLayout {
 public:
  explicit WidgetAdsLayout(eng::Runtime& rt) : rt_(rt) {}

  eng::Vec2 PixelToGui(eng::Vec2 pixels) override;
  std::optional<float> MaskHeight() override;
  bool CreateMask() override;
  void ShowMask(float width, float height, bool bottom) override;
  void FadeMask(float width, float height) override;
  std::optional<float> AnchorOffset(std::string_view path) override;
  void SetAnchorOffset(std::string_view path, float offset) override;

 private:
  eng::Object* UiRootObject() const;
  eng::Object* Mask() const;

  eng::Runtime& rt_;
};

// Installs the layout as the run's AdsLayout service.
void InstallWidgetAdsLayout(eng::Runtime& rt);
