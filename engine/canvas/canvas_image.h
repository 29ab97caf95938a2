#pragma once
// Canvas images. CanvasImage draws a sprite (simple, sliced, tiled or filled; optionally keeping
// the sprite's aspect); CanvasRawImage draws a texture through a uv rectangle.

#include "engine/canvas/graphic.h"
#include "engine/canvas/canvas_sprite.h"

namespace eng {

enum class ImageType { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };

class CanvasImage : public Graphic {
  ENG_COMPONENT(CanvasImage, Graphic)
 public:
  static void Describe(TypeBuilder<CanvasImage>& b);

  CanvasSprite* GetSprite() const { return sprite_.Get(); }
  void SetSprite(CanvasSprite* sprite);
  ImageType Type() const { return type_; }
  void SetType(ImageType type);
  bool PreserveAspect() const { return preserve_aspect_; }
  void SetPreserveAspect(bool preserve);
  bool FillCenter() const { return fill_center_; }
  void SetFillCenter(bool fill);
  FillDirection FillMethod() const { return fill_method_; }
  void SetFillMethod(FillDirection method);
  float FillAmount() const { return fill_amount_; }
  void SetFillAmount(float amount);  // clamped to 0..1
  // Anticlockwise radial fills are the inverted ones.
  bool FillClockwise() const { return fill_clockwise_; }
  void SetFillClockwise(bool clockwise);
  float pixels_per_unit_multiplier = 1.0f;
  float reference_pixels_per_unit = 100.0f;

  // CanvasSprite pixels per canvas unit.
  float PixelsPerUnit() const;
  // The size of the sprite in canvas units; anchors collapse to the minimum one.
  void SetNativeSize() override;
  TextureRef MainTexture() const override;
  // The rectangle it draws in: its own, less the sprite's padding, fitted to the sprite's
  // aspect when asked.
  Rect GetDrawingDimensions(bool preserve_aspect) const;
  // Shrinks `r` to the aspect of `size` inside it, keeping the pivot's place.
  Rect FitAspect(Rect r, Vec2 size) const;

 protected:
  void OnPopulateMesh(UiMesh& mesh) override;

 private:
  Ref<CanvasSprite> sprite_;
  ImageType type_ = ImageType::Simple;
  bool preserve_aspect_ = false;
  bool fill_center_ = true;
  FillDirection fill_method_ = FillDirection::Radial360;
  float fill_amount_ = 1.0f;
  bool fill_clockwise_ = true;
};

class CanvasRawImage : public Graphic {
  ENG_COMPONENT(CanvasRawImage, Graphic)
 public:
  const TextureRef& Texture() const { return texture_; }
  void SetTexture(TextureRef texture);
  Rect UvRect() const { return uv_rect_; }
  void SetUvRect(Rect uv);

  // The texture's size (through the uv rectangle); anchors collapse to the minimum one.
  void SetNativeSize() override;
  TextureRef MainTexture() const override { return texture_; }

 protected:
  void OnPopulateMesh(UiMesh& mesh) override;

 private:
  TextureRef texture_;
  Rect uv_rect_{0, 0, 1, 1};
};

// Collapses the anchors onto the minimum one and sets the size (for native sizes).
void SetRectSizeCollapsed(RectTransform& rect, Vec2 size);

}  // namespace eng
