#pragma once
// ZdCanvas: a mesh that can be painted by touch. Brush stamps go into a paint mask (a render
// texture) that the object's canvas material receives as "_DrawTex"; the material's shader
// shows "_TargetTex" through the mask over "_MainTex". A coarse tile grid over the texture
// coordinates counts the painted share for the finish test, and a bake renders the composite
// into a texture so that strokes of several colours can pile up as layers.
//
// Needs a renderer and a non-convex mesh collider on its object. Operations that need the
// canvas material do nothing while it is none.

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

class ZdCanvas : public eng::Component {
  ENG_COMPONENT(ZdCanvas, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<ZdCanvas>& b);

  static constexpr const char* kNoneTexturePath = "Textures/none_texture";
  static constexpr const char* kDefaultBrushPath = "Effect/Texture/Brush";

  eng::Material* CanvasMaterial() const { return mCanvasMaterial.Get(); }
  // Also binds the mask as the material's "_DrawTex" and sets "_BeginDraw" to 1.
  void SetCanvasMaterial(eng::Material* material);
  // The object's own renderer material becomes the canvas material.
  void SetDefaultCanvasMaterial();
  // "_TargetTex" / "_MainTex" = the texture at the resources path (none when it names none).
  void SetTargetTexture(const std::string& path);
  void SetOriginTexture(const std::string& path);
  void BlendToTarget();

  // Paints where the ray from the main camera's position through worldPos meets this canvas.
  bool DrawPoint(eng::Vec3 worldPos, const eng::Color& color, eng::Vec2 scale);
  // Paints at every point where the ray meets this canvas's own non-convex mesh collider.
  bool DrawPoint(const eng::Ray& ray, const eng::Color& color, eng::Vec2 scale);
  // Logs "Draw Rate:" + ratio; true when the threshold <= painted tiles / all tiles.
  bool IsFinishDraw();
  bool IsFinishDraw(float passingRate);
  // The mask and the tile grid.
  void Clear();
  // The mask only; the tile count goes on.
  void ClearDrawRender();
  // Bakes the composite into savedTexture at savedTexture's own size.
  void SaveResultToTexture(eng::Texture2D* savedTexture);

  // Settings (scene data).
  int TextureWith = 256;
  int TextureHeigth = 256;
  int FillTileSpace = 50;
  float FillRate = 1.0f;
  eng::AssetRef<eng::Texture2D> PaintBrush;
  std::string PaintShader = "VnShader/Draw Texture";
  eng::Color ClearColor{0.0f, 0.0f, 0.0f, 0.0f};

  // Read-only views for callers and tests.
  eng::RenderTexture* Mask() const { return mRenderTexture.Get(); }
  const PaintTiles& Tiles() const { return mTiles; }
  int CurFillCount() const { return mTiles.Count(); }
  eng::Vec2 TileLocationSize() const { return mTiles.TileSize(); }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  void CreateNoneTexture();
  void CreateBoard();
  void CreateFilledSign();
  void SetPaintBrushShader(const std::string& name);
  void BindMask();

  eng::Ref<eng::RenderTexture> mRenderTexture;
  eng::AssetRef<eng::Texture2D> mNoneTexture;
  eng::Ref<eng::Material> mPaintMat;
  PaintTiles mTiles;
  eng::Ref<eng::Material> mCanvasMaterial;
};
