#pragma once
// VnDrawingboard: a free drawing surface. Brush stamps go straight into a render texture that
// is the main texture of the board's own material, in the brush colour; strokes stay inside
// a centred rectangle or a circle of the texture, may wrap around the edges of a tiling
// texture, and a square tile grid counts the painted share.

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/math/ray.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "engine/res/asset.h"
#include "toolkit/paint/paint_tiles.h"

class VnDrawingboard : public eng::Component {
  ENG_COMPONENT(VnDrawingboard, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<VnDrawingboard>& b);

  // Paints where the ray from the main camera through the screen point meets the board.
  bool DrawPoint(eng::Vec3 screenPos, const eng::Color& color, eng::Vec2 scale);
  bool DrawPoint(const eng::Ray& ray, const eng::Color& color, eng::Vec2 scale);
  // Linegap points from start (excluded) to end (included); none when Linegap <= 0.
  void DrawLine(eng::Vec3 screenStartPos, eng::Vec3 screenEndPos, const eng::Color& color, eng::Vec2 scale);
  // Stamps every Linegap pixels from start while within the segment's length; one stamp
  // when the segment has no length or Linegap <= 0.
  void RenderToTexture(eng::RenderTexture& dest, const eng::Texture* src, eng::Vec2 posInPixelStart,
                       eng::Vec2 posInPixelEnd, const eng::Color& color, eng::Vec2 scale);
  // True when passingRate <= painted tiles / all tiles.
  bool IsFinishDraw(float passingRate) const;
  void Clear();

  bool IsCircleLimit = false;
  float CircleLimitRadius = 1.0f;
  eng::Vec2 LimitRange{0.9f, 0.9f};
  int Linegap = 8;
  int TextureWith = 256;
  int TextureHeigth = 256;
  eng::AssetRef<eng::Texture2D> PaintBrush;
  int FillTileNum = 10;
  bool IsSeamless = false;
  std::string PaintShader = "VnShader/Draw Texture";
  eng::Color ClearColor{1.0f, 1.0f, 1.0f, 0.0f};

  eng::RenderTexture* Board() const { return mRenderTexture.Get(); }
  const PaintTiles& Tiles() const { return mTiles; }
  // The point a hit at uv paints at, after the rectangle or circle limit.
  eng::Vec2 LimitPoint(eng::Vec2 uv) const;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  void Stamp(eng::Vec2 pixel, const eng::Color& color, eng::Vec2 scale);

  eng::Ref<eng::RenderTexture> mRenderTexture;
  eng::AssetRef<eng::Texture2D> mNoneTexture;
  eng::Ref<eng::Material> mPaintMat;
  PaintTiles mTiles;
};
