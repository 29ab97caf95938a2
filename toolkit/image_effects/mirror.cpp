/*
 * Renders the scene as seen in a mirror into a texture, just before the mirror itself is drawn,
 * and hands that texture to the mirror's materials. OnWillRenderObject takes the current camera,
 * gets a matching reflection camera from CreateMirrorObjects, reflects its view across the mirror
 * plane and renders it. The texture is shared by the reflections of all source cameras and
 * refilled on each such render, while the reflection cameras are kept one per source. Both are
 * made on demand and destroyed in OnDisable. Global render settings are changed only within scope
 * objects that put them back.
 */
#include "toolkit/image_effects/mirror.h"

#include <string>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/math/matrix.h"
#include "engine/math/plane.h"
#include "engine/math/vector.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"

namespace {

// Sets a flag for its lifetime, also when a render throws.
class FlagScope {
 public:
  // The old value is saved before the new one is set, so nested scopes unwind correctly.
  FlagScope(bool& flag, bool value) : flag_(flag), old_(flag) { flag_ = value; }
  ~FlagScope() { flag_ = old_; }
  // A copy would restore the flag a second time, at the wrong moment.
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool old_;
};

// The same for an integer setting: the old value returns on every way out of the scope, early
// returns and exceptions included.
class IntScope {
 public:
  IntScope(int& value, int set) : value_(value), old_(value) { value_ = set; }
  ~IntScope() { value_ = old_; }
  IntScope(const IntScope&) = delete;
  IntScope& operator=(const IntScope&) = delete;

 private:
  int& value_;
  int old_;
};

}  // namespace

void Mirror::Describe(eng::TypeBuilder<Mirror>& b) {
  b.Field("m_DisablePixelLights", &Mirror::m_DisablePixelLights)
      .Field("m_TextureSize", &Mirror::m_TextureSize)
      .Field("m_ClipPlaneOffset", &Mirror::m_ClipPlaneOffset)
      .Field("m_IsFlatMirror", &Mirror::m_IsFlatMirror)
      .Field("m_ReflectLayers", &Mirror::m_ReflectLayers);
}

// Null tells CreateMirrorObjects that this source camera needs a reflection camera made.
eng::Camera* Mirror::ReflectionCameraFor(const eng::Camera& camera) const {
  for (const auto& [source, reflection] : m_ReflectionCameras)
    if (source.Get() == &camera) return reflection.Get();
  return nullptr;
}

void Mirror::OnWillRenderObject() {
  // A call that arrives while reflection->Render() below is running ends here, so mirrors do not
  // render each other without end.
  if (!IsActiveAndEnabled() || s_InsideRendering) return;
  auto* renderer = GetObject().GetComponent<eng::Renderer>();
  if (renderer == nullptr || !renderer->Enabled() || renderer->SharedMaterial() == nullptr) return;
  eng::Runtime& rt = GetRuntime();
  eng::Camera* cam = eng::Camera::Current(rt);
  if (cam == nullptr) return;

  FlagScope inside(s_InsideRendering, true);
  eng::Camera* reflection = CreateMirrorObjects(*cam);
  if (reflection == nullptr) return;

  const eng::Vec3 pos = GetTransform().Position();
  // A flat mirror reflects across the plane its up direction defines. Otherwise the plane faces
  // along the line from the camera to the object, so it changes as the camera moves.
  const eng::Vec3 normal =
      m_IsFlatMirror ? GetTransform().Up() : eng::Normalize(pos - cam->GetTransform().Position());

  eng::RenderSystem& system = eng::RenderSystem::Of(rt);
  IntScope lights(system.pixel_light_count, m_DisablePixelLights ? 0 : system.pixel_light_count);
  UpdateCameraModes(*cam, *reflection);

  // The plane is dot(normal, x) + d = 0, shifted along the normal by the offset. With the mirror
  // at height 2, normal up and offset 0.1, d is -2.1, and a camera at height 5 is reflected to
  // -0.8.
  const float d = -eng::Dot(normal, pos) - m_ClipPlaneOffset;
  eng::Plane plane;
  plane.normal = normal;
  plane.distance = d;
  const eng::Mat4 mirror = eng::ReflectionMatrix(plane);
  const eng::Vec3 old_position = cam->GetTransform().Position();
  const eng::Vec3 new_position = eng::MultiplyPoint3x4(mirror, old_position);
  // World points are mirrored first and then seen through the source camera's view.
  reflection->SetWorldToCameraMatrix(cam->WorldToCameraMatrix() * mirror);

  // Reads the view matrix just set, so it has to come after it. Using the mirror plane as the near
  // plane cuts off what lies behind the mirror, which would otherwise cover the reflection.
  const eng::Vec4 clip = CameraSpacePlane(*reflection, pos, normal, 1.0f);
  reflection->SetProjectionMatrix(eng::ObliqueNearPlane(cam->ProjectionMatrix(), clip));
  reflection->culling_mask = ~(1 << kNeverReflectedLayer) & m_ReflectLayers;
  reflection->SetTargetTexture(m_ReflectionTexture.Get());
  {
    // A reflection reverses the winding of triangles; without the inverted culling, front faces
    // would be dropped and back faces drawn.
    FlagScope culling(system.invert_culling, true);
    eng::Transform& t = reflection->GetTransform();
    t.SetPosition(new_position);
    const eng::Vec3 euler = cam->GetTransform().EulerAngles();
    t.SetEulerAngles({0.0f, euler.y, euler.z});
    reflection->Render();
    t.SetPosition(old_position);
  }

  for (const eng::Ref<eng::Material>& slot : renderer->SharedMaterials()) {
    eng::Material* m = slot.Get();
    if (m != nullptr && m->HasProperty(kReflectionProperty)) m->SetTexture(kReflectionProperty, m_ReflectionTexture.Get());
  }
}

// Gives the plane as (normal, -dot(point, normal)) in camera space: a point (0, 0, -3) with normal
// (0, 0, 1) yields (0, 0, 1, 3). A sideSign of -1 would make it face the other way.
eng::Vec4 Mirror::CameraSpacePlane(const eng::Camera& camera, eng::Vec3 pos, eng::Vec3 normal, float sideSign) const {
  const eng::Vec3 offset_pos = pos + normal * m_ClipPlaneOffset;
  const eng::Mat4 m = camera.WorldToCameraMatrix();
  const eng::Vec3 cpos = eng::MultiplyPoint3x4(m, offset_pos);
  const eng::Vec3 cnormal = eng::Normalize(eng::MultiplyVector(m, normal)) * sideSign;
  return {cnormal, -eng::Dot(cpos, cnormal)};
}

// Repeated for each reflection, so changes to the source camera carry over. The view and
// projection matrices are set by the caller.
void Mirror::UpdateCameraModes(const eng::Camera& source, eng::Camera& destination) {
  destination.clear_flags = source.clear_flags;
  destination.background_color = source.background_color;
  destination.far_clip = source.far_clip;
  destination.near_clip = source.near_clip;
  destination.orthographic = source.orthographic;
  destination.field_of_view = source.field_of_view;
  destination.orthographic_size = source.orthographic_size;
}

eng::Camera* Mirror::CreateMirrorObjects(eng::Camera& current) {
  eng::Runtime& rt = GetRuntime();
  if (m_TextureSize <= 0) {
    eng::Log::Current().Write(eng::LogLevel::Error,
                              "Mirror: m_TextureSize must be above 0, not " + std::to_string(m_TextureSize), GetName());
    return nullptr;
  }
  // A changed size needs a new texture, and the old one is destroyed first. Reflection cameras
  // survive this, since they are given their target anew before each render.
  if (m_ReflectionTexture.Get() == nullptr || m_OldReflectionTextureSize != m_TextureSize) {
    if (eng::RenderTexture* old = m_ReflectionTexture.Get()) rt.DestroyImmediate(old);
    eng::RenderTexture* texture =
        eng::RenderTexture::Create(rt, m_TextureSize, m_TextureSize, 16, eng::PixelFormat::ARGB32,
                                   "__MirrorReflection" + std::to_string(InstanceId()));
    if (texture == nullptr) return nullptr;
    texture->power_of_two = true;
    m_ReflectionTexture = texture;
    m_OldReflectionTextureSize = m_TextureSize;
  }
  if (eng::Camera* existing = ReflectionCameraFor(current)) return existing;

  eng::Object* go = rt.CreateObject("Mirror Refl Camera id" + std::to_string(InstanceId()) + " for " +
                                    std::to_string(current.InstanceId()));
  auto* reflection = go->AddComponent<eng::Camera>();
  // Disabled so that it draws only through the explicit Render call.
  reflection->SetEnabled(false);
  go->GetTransform().SetPositionAndRotation(GetTransform().Position(), GetTransform().Rotation());
  m_ReflectionCameras.emplace_back(&current, reflection);
  return reflection;
}

void Mirror::OnDisable() {
  eng::Runtime& rt = GetRuntime();
  if (eng::RenderTexture* texture = m_ReflectionTexture.Get()) rt.DestroyImmediate(texture);
  m_ReflectionTexture = nullptr;
  // Zero never equals an accepted size, so the next render builds the texture again.
  m_OldReflectionTextureSize = 0;
  // Destroys the whole object made for each reflection camera, not just the component; the source
  // cameras are left alone.
  for (auto& [source, reflection] : m_ReflectionCameras)
    if (eng::Camera* c = reflection.Get()) rt.DestroyImmediate(&c->GetObject());
  m_ReflectionCameras.clear();
}
