#pragma once
// VnSpriteSheet: a mesh whose texture plays a sprite sheet (TileX x TileY frames, row by row
// from the picture's top row), scrolls, and ripples its vertices up and down.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

class VnSpriteSheet : public eng::Component {
  ENG_COMPONENT(VnSpriteSheet, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<VnSpriteSheet>& b);

  int TileX = 8;
  int TileY = 8;
  float RollingSpeedX = 0;
  float RollingSpeedY = 0;
  float WaveRange = 0.1f;
  float WaveFrequency = 1;  // degrees of phase per second
  float Frames = 24;        // frames per second

  // Takes the renderer, its material, the mesh; gives every vertex a random phase.
  bool NecessaryPartsTest();
  // Cuts the material's main texture into its frames.
  void ResetTextures();

  int FrameCount() const { return static_cast<int>(mSegmentTextures.size()); }
  int CurrentFrame() const;

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  eng::Ref<eng::MeshRenderer> mMeshRender;
  eng::Ref<eng::MeshFilter> mMeshFilter;
  std::vector<eng::Ref<eng::Texture2D>> mSegmentTextures;
  float mSpriteSheetIndex = 0;
  std::vector<float> mVerticesTime;  // phase per vertex, degrees
  std::vector<eng::Vec3> mVertices;  // the rest vertices
  bool ready_ = false;
};
