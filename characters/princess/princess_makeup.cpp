// The make-up layers of PrincessRole: paint canvases over the face, baked per stroke and
// written as PNG files named after their canvases.

#include "characters/princess/make_up_pictures.h"
#include "characters/princess/princess_role.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_camera.h"
#include "framework/storage/game_progress_data.h"
#include "framework/utils/game_utils_files.h"
#include "toolkit/paint/paint_drawing.h"
#include "toolkit/paint/zd_canvas.h"

namespace {

using Slot = PrincessRole::E_DressUpType;

// Lipstick and Lipgloss are both listed although InitMakeUp gives them one layer, so a loop over
// this array meets that layer twice; the work done per layer has to bear repeating.
constexpr Slot kMakeUpSlots[] = {Slot::Eyeline, Slot::Eyeshadow, Slot::Blusher, Slot::Lipstick, Slot::Lipgloss};
const eng::Color kBrushColor(1, 0, 0, 1);
const eng::Vec2 kBrushScale(1.1f, 1.1f);

// Works as a range test because the five make-up values stand next to each other in the enum,
// Eyeline at 4 to Lipgloss at 8. A new slot placed between them would count as make-up.
bool IsMakeUp(Slot slot) { return slot >= Slot::Eyeline && slot <= Slot::Lipgloss; }

eng::Material* CanvasMaterialOf(const MakeUpElement& layer) {
  ZdCanvas* canvas = layer.Canvas();
  return canvas ? canvas->CanvasMaterial() : nullptr;
}

// The layer's stored picture: the one whose write is still pending, else its file.
eng::Texture2D* StoredPicture(const MakeUpElement& element) {
  // The target is used without a null check, so the caller must pass a layer whose object exists;
  // LoadMakeUp gets here only after the layer's canvas has yielded a material.
  const std::string& name = element.target->GetName();
  eng::Runtime& rt = element.target->GetRuntime();
  // The pending image goes first because the file of that name may still hold an older picture, or
  // not exist, until the write succeeds.
  const eng::Image* pending = MakeUpPictures::Of(rt).Pending(name);
  if (!pending) return GameUtilsFiles::GetTextureFrom(name, element.PictureLimits());
  eng::Texture2D* texture = eng::Texture2D::Create(rt, pending->Width(), pending->Height(), pending->Format(), false, name);
  if (texture) texture->MutableImage() = *pending;
  return texture;
}

}  // namespace

// InitMakeUp picks these names by index, so the order matters: 0 and 1 are the eyeline pair, 6 is
// the lip layer. The same strings find the scene objects and name the stored pictures, so a
// renamed canvas loses its saved picture.
const std::vector<std::string>& PrincessRole::MakeUpCanvasNames() {
  static const std::vector<std::string> names = {"eyeline_R", "eyeline_L", "eyeshadow_R", "eyeshadow_L",
                                                 "blusher_R", "blusher_L", "lipstick"};
  return names;
}

bool PrincessRole::IsMakeUpSlot(int slot) const { return IsMakeUp(static_cast<Slot>(slot)); }

// Looks up with find because operator[] would insert and cannot be used on a const map. The static
// empty list keeps the returned reference valid for a slot without layers.
const std::vector<std::shared_ptr<MakeUpElement>>& PrincessRole::MakeUpElements(E_DressUpType dressType) const {
  static const std::vector<std::shared_ptr<MakeUpElement>> none;
  const auto it = mMakeUpElements.find(dressType);
  return it == mMakeUpElements.end() ? none : it->second;
}

// Layers whose object was not found are left out, so the result can be shorter than the slot's
// layer list. Lipstick and Lipgloss return the same object.
std::vector<eng::Object*> PrincessRole::MakeUpCanvases(int slot) const {
  std::vector<eng::Object*> canvases;
  for (const auto& layer : MakeUpElements(static_cast<Slot>(slot)))
    if (eng::Object* target = layer->target.Get()) canvases.push_back(target);
  return canvases;
}

// Has to run before InitDresses: LoadMakeUp walks the lists built here, and would find them empty.
void PrincessRole::InitMakeUp() {
  const std::vector<std::string>& names = MakeUpCanvasNames();
  // A missing object still gets an element, with an empty target, so each list keeps its length
  // and later loops skip that layer when it has no canvas.
  auto layer = [this](const std::string& name) {
    eng::Object* target = Find(name);
    if (!target) eng::LogWarning("PrincessRole: no make-up layer \"" + name + "\"");
    return std::make_shared<MakeUpElement>(target);
  };
  mMakeUpElements[Slot::Eyeline] = {layer(names[0]), layer(names[1])};
  mMakeUpElements[Slot::Eyeshadow] = {layer(names[2]), layer(names[3])};
  mMakeUpElements[Slot::Blusher] = {layer(names[4]), layer(names[5])};
  mMakeUpElements[Slot::Lipstick] = {layer(names[6])};
  // Copies the shared pointers, not the elements: both lip slots hold one MakeUpElement with one
  // isSaved flag and one saveTexture. Gloss baked by SavePaint is therefore also what LoadMakeUp
  // shows for Lipstick.
  mMakeUpElements[Slot::Lipgloss] = mMakeUpElements[Slot::Lipstick];
  for (Slot slot : kMakeUpSlots)
    for (const auto& element : mMakeUpElements[slot])
      if (ZdCanvas* canvas = element->Canvas()) canvas->SetDefaultCanvasMaterial();
}

// Picks what lies under the new strokes: the layer's own bake if there is one, else the stored
// picture if the slot has a stored key, else the main texture stays as it is. Clear comes after
// both textures are set.
void PrincessRole::LoadMakeUp(E_DressUpType dressType, const std::string& resName) {
  // PutonSlot stores the new key only after loading, so during a put-on this is still the previous
  // key. It merely decides whether a stored picture is looked for: with no earlier key, none is
  // read.
  const std::string stored = GameProgressData::Instance().QueryDress(mRoleKey, ConversionDressUpToString(dressType));
  for (const auto& element : mMakeUpElements[dressType]) {
    ZdCanvas* canvas = element->Canvas();
    eng::Material* material = canvas ? canvas->CanvasMaterial() : nullptr;
    if (!material) continue;
    if (element->isSaved) {
      material->SetMainTexture(element->saveTexture.Get());
    } else if (!stored.empty()) {
      if (eng::Texture2D* image = StoredPicture(*element)) material->SetMainTexture(image);
    }
    canvas->SetTargetTexture(resName);
    canvas->Clear();
  }
}

bool PrincessRole::PaintBrush(eng::Vec3 collisionPos, const std::string& dressTypeStr, const std::string& /*dressKey*/) {
  const auto slot = ConversionDressUpToEnum(dressTypeStr);
  // An unknown name has been logged by the conversion; a real slot that is not make-up, such as
  // Hair, is refused without a log.
  if (!slot || !IsMakeUp(*slot)) return false;
  eng::UiCamera* ui = eng::UiCamera::Main(GetRuntime());
  eng::Camera* uiCamera = ui ? ui->GetCamera() : nullptr;
  eng::Camera* main = eng::Camera::Main(GetRuntime());
  if (!eng::Check(uiCamera && main, "PrincessRole.PaintBrush: no UI camera or no main camera")) return false;
  // The hit point lies in the UI camera's world, while the canvases are painted through the main
  // camera. Screen coordinates link the two: the point is projected by the UI camera, then put
  // back into the world at the main camera's near plane.
  const eng::Vec3 screen = uiCamera->WorldToScreenPoint(collisionPos);
  const eng::Vec3 world = main->ScreenToWorldPoint(eng::Vec3(screen.x, screen.y, main->near_clip));
  bool result = false;
  for (const auto& element : mMakeUpElements[*slot]) {
    // DrawPoint stands left of the || so that it runs for each layer. With the operands swapped, a
    // hit on the right eye's layer would skip the left one.
    if (ZdCanvas* canvas = element->Canvas()) result = canvas->DrawPoint(world, kBrushColor, kBrushScale) || result;
  }
  return result;
}

// Bakes into saveTexture in memory only; the files are written by SaveMakeUp.
void PrincessRole::SavePaint(const std::string& dressTypeStr) {
  const auto slot = ConversionDressUpToEnum(dressTypeStr);
  if (!slot) return;
  // One bake material serves the whole loop and is destroyed after it. Layers that cannot be baked
  // are passed over with continue, since a return there would leak the material.
  eng::Material* bake = paint::MakeBakeMaterial(GetRuntime());
  if (!bake) return;
  for (const auto& element : mMakeUpElements[*slot]) {
    eng::Material* material = CanvasMaterialOf(*element);
    eng::Texture2D* saved = element->saveTexture.Get();
    if (!material || !saved) continue;
    // Set only after a successful bake, because LoadMakeUp then shows saveTexture and SaveMakeUp
    // writes it out.
    if (paint::Bake(GetRuntime(), *bake, *material, *saved)) element->isSaved = true;
  }
  GetRuntime().DestroyImmediate(bake);
}

void PrincessRole::SaveMakeUp() {
  MakeUpPictures& pictures = MakeUpPictures::Of(GetRuntime());
  for (Slot slot : kMakeUpSlots)
    for (const auto& element : mMakeUpElements[slot])
      if (element->isSaved && element->target && element->saveTexture)
        pictures.Write(*element->saveTexture, element->target->GetName());
  pictures.WritePending();  // an earlier visit's pictures that could not be written then
}

// A null image puts the layer's base texture back. The search ends at the first match, so the
// shared lip layer is handled once, under Lipstick.
void PrincessRole::RestoreMakeUpLayer(eng::Object& canvasObject, eng::Texture2D* image) {
  for (Slot slot : kMakeUpSlots) {
    for (const auto& element : mMakeUpElements[slot]) {
      if (element->target.Get() != &canvasObject) continue;
      ZdCanvas* canvas = element->Canvas();
      eng::Material* material = canvas ? canvas->CanvasMaterial() : nullptr;
      if (!material) return;
      material->SetMainTexture(image ? image : element->baseTexture.Get());
      canvas->Clear();
      return;
    }
  }
}

eng::DecodeLimits PrincessRole::MakeUpLimits(const eng::Object& canvasObject) const {
  for (Slot slot : kMakeUpSlots)
    for (const auto& element : MakeUpElements(slot))
      if (element->target.Get() == &canvasObject) return element->PictureLimits();
  return {};
}

// Only the stored keys depend on roleKey. The pictures are found by canvas name alone, so they go
// whichever role is passed.
void PrincessRole::ClearDressSave(const std::string& roleKey) {
  GameProgressData& progress = GameProgressData::Instance();
  for (int slot = 1; slot <= SlotCount(); ++slot) progress.ClearDress(roleKey, SlotName(slot));
  for (const std::string& name : MakeUpCanvasNames()) {
    // The pending write is dropped before the file is removed; otherwise a later WritePending
    // could bring the deleted picture back.
    MakeUpPictures::Of(GetRuntime()).Forget(name);
    GameUtilsFiles::RemoveTextureToPersistent(name);
  }
}
