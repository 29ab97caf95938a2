/*
 * Fades an image from one promoted icon to the next. OnFrame counts time and, once INTERVAL has
 * passed, ChangeTexture asks the action for a record and loads the old and new textures into a
 * private material, whose progress OnFrame then raises.
 */
#include "services/more_game/icon_script.h"

#include "engine/core/log.h"
#include "services/more_game/web_image.h"

namespace {

// A texture with an empty name counts as absent.
bool Named(const eng::Texture2D* texture) { return texture && !texture->GetName().empty(); }

}  // namespace

void IconScript::Describe(eng::TypeBuilder<IconScript>& b) {
  b.Field("newIcon", &IconScript::newIcon).Method("OnClicked", &IconScript::OnClicked);
}

void IconScript::SetAction(TextureAction action, eng::Texture2D* defaultIcon) {
  mGetTextureAction = std::move(action);
  _defaultIcon = defaultIcon;
  if (eng::CanvasRawImage* image = RawImage(); image && defaultIcon) image->SetTexture(TextureRefOf(defaultIcon));
}

void IconScript::OnFrame() {
  const float dt = GetRuntime().GetClock().DeltaTime();
  if (t > INTERVAL) {
    t = 0.0f;
    ChangeTexture();
  }
  // Progress is sent before it grows, so a new blend starts at exactly 0.
  if (eng::Material* mat = mMat.Get()) mat->SetFloat("_Progress", p);
  if (Named(targetTex.Get())) p += dt;
  t += dt;
}

void IconScript::ChangeTexture() {
  if (!mGetTextureAction) return;
  const std::optional<MoreGame::DisplayModel> record = mGetTextureAction();
  if (!record || !Named(record->icon)) return;
  eng::CanvasRawImage* image = RawImage();
  p = 0.0f;
  // The last target becomes the start of the blend; the first time, the image's present texture
  // does.
  if (targetTex) {
    mainTex = targetTex;
  } else if (image) {
    mainTex = eng::RefCast<eng::Texture2D>(image->Texture().asset);
  }
  targetTex = record->icon;
  if (image && !mMat) {
    if (const eng::Material* shared = image->GetMaterial()) {
      // Blending on a copy leaves the shared material untouched; OnDestroy destroys the copy.
      mMat = eng::Material::Copy(GetRuntime(), *shared);
      image->SetMaterial(mMat.Get());
    } else if (!mNoMaterialTold) {
      mNoMaterialTold = true;
      eng::LogError("IconScript " + GetObject().GetName() + ": its raw image has no material to blend through; the icons change without blending");
    }
  }
  // Without a material to blend through, the new icon shows at once.
  eng::Texture2D* shown = mMat ? mainTex.Get() : targetTex.Get();
  if (image && shown) image->SetTexture(TextureRefOf(shown));
  if (eng::Material* mat = mMat.Get()) {
    mat->SetTexture(eng::kMainTexture, mainTex.Get());
    mat->SetTexture("_ToTex", targetTex.Get());
  }
  if (eng::Object* mark = newIcon.Get()) mark->SetActive(record->isNew);
}

void IconScript::OnClicked() {
  // The action is run for its own effects; its record is dropped and the icon stays.
  if (mGetTextureAction) (void)mGetTextureAction();
}

void IconScript::OnDestroy() {
  if (eng::Material* mat = mMat.Get()) GetRuntime().Destroy(mat);
}
