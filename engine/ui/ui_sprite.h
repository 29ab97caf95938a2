#pragma once
// A widget drawing one sprite of an atlas: simple (stretched), sliced (nine-slice with the
// sprite's border), tiled (repeated at the sprite's pixel size) or filled (part of it, by
// fill amount and direction).

#include <string>

#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_widget.h"

namespace eng {

enum class SpriteType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

class UiSprite : public UiWidget {
  ENG_COMPONENT(UiSprite, UiWidget)
 public:
  static void Describe(TypeBuilder<UiSprite>& b);

  Atlas* GetAtlas() const { return atlas_.Get(); }
  void SetAtlas(Atlas* atlas) { atlas_ = Ref<Atlas>(atlas); }
  const std::string& SpriteName() const { return sprite_name_; }
  void SetSpriteName(std::string name) { sprite_name_ = std::move(name); }
  // The atlas's sprite of that name; none when either is missing.
  const AtlasSprite* GetAtlasSprite() const;

  SpriteType type = SpriteType::Simple;
  FillDirection fill_direction = FillDirection::Radial360;
  bool invert = false;
  bool fill_center = true;
  float FillAmount() const { return fill_amount_; }
  void SetFillAmount(float amount);  // clamped to 0..1

  // Simple and filled sprites take the sprite's pixel size; sliced and tiled ones keep
  // theirs. Nothing changes without a sprite.
  void MakePixelPerfect() override;
  void Fill(UiMesh& mesh) const override;

 private:
  Ref<Atlas> atlas_;
  std::string sprite_name_;
  float fill_amount_ = 1.0f;
};

}  // namespace eng
