#pragma once
// Mirror: makes a flat object (a mirror, a polished floor) show a reflection of the scene.
// Whenever a camera is about to draw the object, a reflection camera of its own for that
// camera renders the scene mirrored in the object's plane (clipped at that plane) into one
// shared reflection texture, which every material of the object with a "_Ref" property shows.
// Reflections do not nest: nothing is reflected while a reflection renders.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/render/camera.h"
#include "engine/render/render_hooks.h"
#include "engine/render/render_texture.h"

class Mirror : public eng::Component, public eng::WillRenderObjectHook {
  ENG_COMPONENT(Mirror, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<Mirror>& b);

  static constexpr int kNeverReflectedLayer = 4;
  static constexpr const char* kReflectionProperty = "_Ref";

  bool m_DisablePixelLights = true;
  int m_TextureSize = 256;
  float m_ClipPlaneOffset = 0.07f;
  bool m_IsFlatMirror = true;  // the normal is the object's up; otherwise from the camera to it
  int m_ReflectLayers = -1;

  void OnWillRenderObject() override;

  // The reflection camera kept for `camera`, or none.
  eng::Camera* ReflectionCameraFor(const eng::Camera& camera) const;
  int ReflectionCameraCount() const { return static_cast<int>(m_ReflectionCameras.size()); }
  eng::RenderTexture* ReflectionTexture() const { return m_ReflectionTexture.Get(); }

  // The point on the camera-space plane through `pos` (moved m_ClipPlaneOffset along the
  // normal) facing `sideSign` x normal, as (normal, distance) in `camera`'s view space.
  eng::Vec4 CameraSpacePlane(const eng::Camera& camera, eng::Vec3 pos, eng::Vec3 normal, float sideSign) const;

 protected:
  // Destroys the texture and every reflection camera at once.
  void OnDisable() override;

 private:
  // Makes the texture (again, when its size changed) and the reflection camera for `current`.
  eng::Camera* CreateMirrorObjects(eng::Camera& current);
  static void UpdateCameraModes(const eng::Camera& source, eng::Camera& destination);

  std::vector<std::pair<eng::Ref<eng::Camera>, eng::Ref<eng::Camera>>> m_ReflectionCameras;
  eng::Ref<eng::RenderTexture> m_ReflectionTexture;
  int m_OldReflectionTextureSize = 0;
  static inline bool s_InsideRendering = false;
};
