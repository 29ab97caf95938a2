/*
 * Shows a still picture through a camera and quad of its own and fades it out on request. Show
 * creates the object, OnCreate builds the view and loads the picture, and Hide starts a tween
 * whose completion removes the object. The splash on show and its folder are kept per run in
 * SplashState, which the static functions and the component share.
 */
#include "framework/app/static_splash.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "engine/platform/http_url_read.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/tween/tween_manager.h"
#include "framework/app/framework_runtime.h"

namespace VENKO {

namespace {

// The Ref reads as none if the splash is destroyed by other means, so a later Show is not blocked
// by it.
struct SplashState {
  eng::Ref<StaticSplash> shown;
  std::string path;
};

SplashState& State() { return FrameworkState<SplashState>(); }

// The packaged assets folder of the run (the platform's default without a file service).
std::string PackagedAssets() {
  const eng::Files* files = FrameworkRuntime().GetServices().Find<eng::Files>();
  return files ? files->Roots().packaged_assets : eng::Folders().packaged_assets;
}

eng::Mesh* QuadMesh(eng::Runtime& rt) {
  eng::Mesh* mesh = eng::Mesh::Create(rt, "__splashQuad");
  // Corners run bottom left, top left, top right, bottom right, and the two triangles share the
  // diagonal from 0 to 2. With sides of length 1, the quad's local scale is directly its width and
  // height.
  mesh->SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
  mesh->SetUv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
  mesh->SetTriangles({0, 1, 2, 0, 2, 3});
  mesh->RecalculateNormals();
  return mesh;
}

}  // namespace

StaticSplash* StaticSplash::sLastStaticSplash() { return State().shown.Get(); }
const std::string& StaticSplash::sLastSplashPath() { return State().path; }

void StaticSplash::Show(std::string_view splashPath) {
  SplashState& state = State();
  if (state.shown) {
    eng::LogError("仅能存在一个静态Splash!");
    return;
  }
  // Stored before the component is added, because OnCreate loads the picture from this folder.
  state.path = std::string(splashPath);
  eng::Object* o = FrameworkRuntime().CreateObject("__StaticSplash__");
  state.shown = o->AddComponent<StaticSplash>();
}

void StaticSplash::Hide() {
  SplashState& state = State();
  StaticSplash* splash = state.shown.Get();
  if (!splash) {
    eng::LogError("需要先调用StaticSplash.Show");
    return;
  }
  // Emptied before the fade starts, so a second Hide during the fade logs the error instead of
  // starting another tween on the same material.
  state.shown.Reset();
  eng::Runtime& rt = splash->GetRuntime();
  eng::Ref<eng::Object> object(&splash->GetObject());
  eng::Object* quad = splash->mSplashQuad.Get();
  auto* renderer = quad ? quad->GetComponent<eng::MeshRenderer>() : nullptr;
  eng::Material* material = renderer ? renderer->SharedMaterial() : nullptr;
  // With no quad, renderer or material there is nothing to fade, so the object goes without a
  // tween.
  if (!material) {
    rt.Destroy(object);
    return;
  }
  eng::Ref<eng::Material> mat(material);
  eng::TweenProperty<eng::Color> alpha{mat.Id(), [mat] { return mat->GetMainColor(); },
                                       [mat](eng::Color c) { mat->SetMainColor(c); }};
  eng::Runtime* runtime = &rt;
  // The delay and the fade add up, so the clean-up below runs about 0.45 s after Hide.
  eng::TweenManager::Of(rt)
      .Alpha(alpha, 0.0f, 0.3f)
      .SetDelay(0.15f)
      .SetEase(eng::Ease::Linear)
      .OnComplete([runtime, mat, object] {
        // The picture is a runtime asset apart from the object, so it is destroyed by its own
        // call; the quad goes with the object as its child. Both references are tested because
        // either target may be gone by the time the tween ends.
        if (eng::Texture* picture = mat ? mat->MainTexture() : nullptr) runtime->Destroy(picture);
        if (object) runtime->Destroy(object);
      });
}

void StaticSplash::OnCreate() {
  eng::Runtime& rt = GetRuntime();
  eng::Object& o = GetObject();
  rt.MarkPersistent(&o);
  // Far from the origin, the quad stays away from scene content placed near it, and that content
  // stays out of this camera's view.
  o.GetTransform().SetPosition({1000, 1000, 1000});

  auto* camera = o.AddComponent<eng::Camera>();
  // Clearing depth alone keeps the colours drawn by earlier cameras, so the game shows through
  // while the quad fades. Depth 99 puts this camera after those with a lower value.
  camera->clear_flags = eng::CameraClear::DepthOnly;
  camera->depth = 99;

  // The view's size one unit in front of the camera.
  const eng::Vec3 corner = o.GetTransform().InverseTransformPoint(camera->ViewportToWorldPoint({1, 1, 1})) * 2.0f;
  // The corner was doubled because it lies half a view from the centre: a corner at (0.5, 0.3)
  // gives a width of 1 and a height of 0.6.
  const float w = corner.x;
  const float h = corner.y;

  eng::Object* quad = rt.CreateObject("__splashQuad", &o);
  quad->AddComponent<eng::MeshFilter>()->SetSharedMesh(QuadMesh(rt));
  auto* renderer = quad->AddComponent<eng::MeshRenderer>();
  eng::Material* material = eng::Material::Create(rt, eng::kColorShader, "__splashQuad");
  if (material) renderer->SetMaterial(material);
  quad->GetTransform().SetLocalRotation(eng::Quat(1, 0, 0, 0));
  // The distance must match the one at which the view was measured, or the quad would no longer
  // fit it.
  quad->GetTransform().SetLocalPosition({0, 0, 1});
  mSplashQuad = quad;

  eng::Texture2D* picture = LoadSplashTexture();
  if (material) material->SetMainTexture(picture);
  if (!picture) {
    quad->GetTransform().SetLocalScale({w, h, 1});
    return;
  }
  // Covers the whole view at the picture's own aspect; the overflow falls off screen.
  const float tw = static_cast<float>(picture->Width());
  const float th = static_cast<float>(picture->Height());
  // The larger ratio is the one that leaves no gap. For a view 2 wide and 1 high and a picture of
  // 100 by 100, k is max(0.01, 0.02) = 0.02, so the quad is 2 by 2 and half a unit falls off above
  // and below.
  const float k = std::max(h / th, w / tw);
  quad->GetTransform().SetLocalScale({tw * k, th * k, 0});
}

eng::Texture2D* StaticSplash::LoadSplashTexture() {
  eng::Runtime& rt = FrameworkRuntime();
  eng::Texture2D* texture = eng::Texture2D::Create(rt, 2, 2, eng::PixelFormat::RGB8, false, "__splashTexture");
  if (!texture) return nullptr;
  const eng::Screen& screen = rt.Service<eng::Screen>();
  // The comparison is strict, so a square screen takes the portrait picture.
  const char* name = screen.Width() > screen.Height() ? "Default-Landscape" : "Default-Portrait";
  const std::string path = eng::JoinPath(PackagedAssets(), State().path + "/" + name + ".png");

  std::optional<eng::Bytes> bytes;
  if (eng::IsUrl(path)) {
    eng::UrlReadResult read = eng::ReadUrlBlocking(rt.Service<eng::HttpClient>(), path, kReadLimitSeconds);
    if (read.ok)
      bytes.emplace(read.bytes.begin(), read.bytes.end());
    else
      eng::LogWarning("StaticSplash: " + read.error);
  } else if (eng::Files plain; plain.Exists(path)) {
    bytes = plain.ReadAllBytes(path);
  } else {
    eng::LogWarning("StaticSplash: no picture at " + path);
  }
  // The texture is handed out only after an image has loaded into it. A failed read or a failed
  // load ends in its destruction, so OnCreate gets null and falls back to the plain quad rather
  // than showing an empty texture.
  if (bytes && texture->LoadImage(*bytes)) return texture;
  rt.DestroyImmediate(texture);
  return nullptr;
}

}  // namespace VENKO
