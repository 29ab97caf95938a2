#pragma once
// VENKO::Water: a wave-animated water plane. It builds a centred grid mesh, writes the wave
// settings to its material, and keeps a refraction camera (one per water object, found or
// made by name) that follows the main camera and renders what lies behind the water into a
// texture the material samples as "_RefractionTex".

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace VENKO {

class Water : public eng::Component {
  ENG_COMPONENT(Water, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<Water>& b);
  static constexpr const char* kRefractionSuffix = "______venko_refraction_camera";
  static constexpr const char* kLayerName = "Water";

  int TileWidth = 10;
  int TileHeight = 10;
  float TileScale = 1;
  float WaveAmplitude = 2;
  float WaveFrequency = 1;
  float WaveSteepness = 10;
  float WaveSpeed = 1;
  float WaveDirection = 0;  // degrees
  float RenderTexturePrecision = 1;

  // Rebuilds the grid; a grid without tiles is reported and left empty.
  void ResetMesh();
  void ResetWave();
  void ResetRefractionTexture();

  eng::Camera* RefractionCamera() const { return mRefractionCamera.Get(); }
  eng::Material* WaterMaterial() const { return mMaterial.Get(); }

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  void FindOrMakeRefractionCamera(eng::Camera& main);

  eng::Ref<eng::Camera> mRefractionCamera;
  eng::Ref<eng::Material> mMaterial;
  eng::Ref<eng::Mesh> mMesh;  // the grid made here
};

}  // namespace VENKO
