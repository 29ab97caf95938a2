/*
 * Builds the princess's parts when the component is created and leads put-on and take-off calls
 * into the slot steps of RoleModel. Calls by name are converted to the enum first; calls by enum
 * are range-checked and handed to PutonSlot, which calls back into this class to remove and load
 * pieces. The Init methods fill the maps those steps read, so they run before the saved look is
 * put on. Hand decorations bypass the slots and are read straight from the saved progress, and the
 * shadow is faded by tweens on its material.
 */
#include "characters/princess/princess_role.h"

#include <array>

#include "catalogue/dressup_template.h"
#include "characters/roles/dress_assets.h"
#include "engine/core/log.h"
#include "engine/core/log_excerpt.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween_manager.h"
#include "framework/storage/game_progress_data.h"
#include "framework/utils/game_utils_files.h"
#include "framework/utils/scene_object_utils.h"

namespace {

// A name's index is its enum value, so the two lists must change together: index 10 is "Hair", as
// E_DressUpType::Hair is 10. Entry 0 is empty because the enum starts at 1. The names are also the
// keys of saved progress and of the role plist, so renaming one cuts off stored looks.
constexpr std::array<std::string_view, 19> kSlotNames = {
    "",          "Brow",   "Eyes",    "Eyelash", "Eyeline",  "Eyeshadow", "Blusher",
    "Lipstick",  "Lipgloss", "Facepaint", "Hair", "Earring", "Crown",     "Necklace",
    "Dress",     "Glove",  "Bracelets", "Shoes", "Skin"};

constexpr float kShowAlpha = 0.2f;
constexpr float kShadowFade = 0.3f;

// The accessors hold a Ref, so a tween that outlives its material reads a default colour and
// writes nothing. The material is also passed as the first member, the same pointer the shadow
// methods give to Kill.
eng::TweenProperty<eng::Color> MaterialColor(eng::Material* material) {
  eng::Ref<eng::Material> ref(material);
  return {material, [ref] { return ref ? ref->GetMainColor() : eng::Color(); },
          [ref](eng::Color c) {
            if (ref) ref->SetMainColor(c);
          }};
}

}  // namespace

void PrincessRole::Describe(eng::TypeBuilder<PrincessRole>& b) { b.Method("ChangeHair", &PrincessRole::ChangeHair); }

// Out-of-range values give an empty string: Count is 19, just past the table, and a negative value
// becomes a huge index when cast to an unsigned type.
std::string PrincessRole::ConversionDressUpToString(E_DressUpType dressType) {
  const auto index = static_cast<std::size_t>(dressType);
  return index < kSlotNames.size() ? std::string(kSlotNames[index]) : std::string();
}

// SlotIndex answers 0 for an absent name, which the if takes as false, so slot 0 can never come
// out as an enum value.
std::optional<PrincessRole::E_DressUpType> PrincessRole::ConversionDressUpToEnum(std::string_view name) {
  if (const int slot = dress_assets::SlotIndex(kSlotNames, name)) return static_cast<E_DressUpType>(slot);
  eng::LogError("PrincessRole: \"" + eng::LogExcerpt(name) + "\" is no dress slot");
  return std::nullopt;
}

// The quiet counterpart of ConversionDressUpToEnum: 0 for an unknown name, with the reporting left
// to the caller.
int PrincessRole::SlotOf(std::string_view name) const { return dress_assets::SlotIndex(kSlotNames, name); }

// The order matters. The Find-based steps and InitMakeUp fill the maps that dressing uses, so
// InitDresses has to follow them.
void PrincessRole::SuperAwake() {
  RoleModel::SuperAwake();
  for (int slot = 1; slot <= SlotCount(); ++slot) mCurrentDresses[slot].clear();
  InitShadow();
  InitBindLocations();
  InitLocationMaterialDic();
  InitBindObjects();
  InitMakeUp();
  InitDresses();
  InitHands();
}

// The range check keeps 0 and Count away from PutonSlot, which would otherwise record and store a
// key under an empty slot name.
void PrincessRole::PutonDress(E_DressUpType dressType, const std::string& dressKey, bool isParticles) {
  const int slot = static_cast<int>(dressType);
  if (slot < 1 || slot > SlotCount()) return;
  PutonSlot(slot, dressKey, isParticles);
}

void PrincessRole::PutonDress(const std::string& dressTypeStr, const std::string& dressKey, bool isParticles) {
  if (const auto slot = ConversionDressUpToEnum(dressTypeStr)) PutonDress(*slot, dressKey, isParticles);
}

// Goes through the virtual PutonDress, so a subclass override sees take-offs too. The progress
// then holds an empty key, not the key of the default piece.
void PrincessRole::TakeoffDress(E_DressUpType dressType) { PutonDress(dressType, "", false); }

void PrincessRole::TakeoffDress(const std::string& dressTypeStr) {
  if (const auto slot = ConversionDressUpToEnum(dressTypeStr)) TakeoffDress(*slot);
}

// An empty result means either an unknown name, which is logged, or a slot with nothing recorded.
std::string PrincessRole::QueryDress(const std::string& dressTypeStr) const {
  const auto slot = ConversionDressUpToEnum(dressTypeStr);
  return slot ? QueryDress(*slot) : std::string();
}

// Just the loading step of PutonSlot. That method removes the old piece beforehand and records the
// key afterwards; a direct caller has to see to both.
void PrincessRole::LoadNewDress(E_DressUpType dressType, const std::string& dressKey, bool isParticles) {
  LoadNewSlot(static_cast<int>(dressType), dressKey, isParticles);
}

std::string PrincessRole::LoadDefaultDress(E_DressUpType dressType) {
  return LoadDefaultSlot(static_cast<int>(dressType));
}

void PrincessRole::InitShadow() {
  eng::Object* shadow = YxUtilsSceneObjects::InstantiatePrefab(kShadowPath, &GetObject(), true);
  if (!shadow) {
    eng::LogWarning("PrincessRole: no shadow template at " + std::string(kShadowPath));
    return;
  }
  mShadow = shadow;
  shadow->GetTransform().SetLocalScale(eng::Vec3(1.2f, 1.0f, 1.6f));
  // Alpha 0 keeps the new shadow invisible until ShowShadow fades it in to 0.2.
  if (eng::Material* material = dress_assets::OwnMaterial(shadow, 0)) material->SetMainColor(eng::Color(1, 1, 1, 0));
}

void PrincessRole::ShowShadow() {
  eng::Object* shadow = mShadow.Get();
  if (!shadow) return;
  // Needed because a finished HideShadow leaves the object inactive.
  shadow->SetActive(true);
  eng::Material* material = dress_assets::OwnMaterial(shadow, 0);
  if (!material) return;
  auto& tweens = eng::TweenManager::Of(GetRuntime());
  // Ends a fade still running on this material; two tweens would otherwise both write its colour.
  tweens.Kill(material);
  tweens.To(MaterialColor(material), eng::Color(1, 1, 1, kShowAlpha), kShadowFade);
}

void PrincessRole::HideShadow(float duration) {
  eng::Object* shadow = mShadow.Get();
  if (!shadow) return;
  eng::Material* material = dress_assets::OwnMaterial(shadow, 0);
  if (!material) return;
  auto& tweens = eng::TweenManager::Of(GetRuntime());
  tweens.Kill(material);
  // The callback runs after the fade, when the shadow may already be destroyed, so it holds a Ref
  // and tests it.
  eng::Ref<eng::Object> ref(shadow);
  tweens.To(MaterialColor(material), eng::Color(1, 1, 1, 0), duration).OnComplete([ref] {
    if (ref) ref->SetActive(false);
  });
}

void PrincessRole::InitBindLocations() {
  mBindLocations[E_DressUpType::Crown] = {Find("location_crown")};
  mBindLocations[E_DressUpType::Hair] = {Find("location_hair")};
}

// Six slots share the body mesh and differ only in which of its materials they use. The indices
// here follow the order of that mesh's material list: 0 and 1 are skin, 5 is face paint. A model
// with another order would have the wrong parts changed.
void PrincessRole::InitLocationMaterialDic() {
  eng::Object* body = Find("princess_01");
  for (E_DressUpType slot : {E_DressUpType::Eyes, E_DressUpType::Brow, E_DressUpType::Eyelash,
                             E_DressUpType::Facepaint, E_DressUpType::Glove, E_DressUpType::Shoes})
    mLocationMaterialsObject[slot] = body;
  mLocationMaterialsObject[E_DressUpType::Earring] = Find("eraringMesh");
  mBracelets = {Find("bracelet_L"), Find("bracelet_R")};
  // Keeps the material in the list at this moment; a later ReplaceMaterial at the same index does
  // not update this reference.
  mFacePaint = dress_assets::OwnMaterial(body, 5);
  mSkins = {dress_assets::OwnMaterial(body, 0), dress_assets::OwnMaterial(body, 1)};
}

// Both maps are keyed by catalogue key, and an entry is made even when the model has no object of
// that name, so a reader must test the reference. Dress objects are switched on here; necklaces
// keep the state they have.
void PrincessRole::InitBindObjects() {
  const std::string dress = ConversionDressUpToString(E_DressUpType::Dress);
  const std::string necklace = ConversionDressUpToString(E_DressUpType::Necklace);
  for (const DressupTemplate& record : DressupTemplate::Dic()) {
    if (record.Type == dress) {
      eng::Object* object = Find(record.ResName);
      mClothes[record.key] = object;
      dress_assets::SetActive(object, true);
    } else if (record.Type == necklace) {
      mNecklaces[record.key] = Find(record.ResName);
    }
  }
}

namespace {
// A stored hand decoration is loaded only when the catalogue lists it for that type: the stored
// text is outside input, and may name any resource at all.
bool IsCatalogueHandDeco(const std::string& type, const std::string& resName) {
  // Type and name must match in the same record, so a sticker's resource is not accepted as a
  // ring.
  for (const DressupTemplate& record : DressupTemplate::Dic())
    if (record.Type == type && record.ResName == resName) return true;
  eng::LogWarning("PrincessRole: stored " + type + " \"" + resName + "\" is not in the catalogue; ignored");
  return false;
}
}  // namespace

// One pass per finger. The hand mesh keeps stickers in materials 0 to 4 and painted nails in 5 to
// 9: finger 2 reads "Chartlet2" into material 2, "Fingernail2" into material 7, and hangs "Ring2"
// under Bip001_L_Finger_ring02 and its right-hand twin.
void PrincessRole::InitHands() {
  eng::Object* hands = Find(kHandsMesh);
  GameProgressData& progress = GameProgressData::Instance();
  for (int i = 0; i < 5; ++i) {
    const std::string finger = std::to_string(i);
    const std::string sticker = progress.QueryHands(mRoleKey, "Chartlet" + finger);
    if (!sticker.empty() && IsCatalogueHandDeco("Chartlet", sticker)) {
      eng::Texture2D* texture = dress_assets::LoadTexture(sticker);
      eng::Material* material = hands ? dress_assets::OwnMaterial(hands, i) : nullptr;
      if (texture && material) material->SetMainTexture(texture);
    }
    // The painted nail is a picture stored under a fixed name, not a resource name from the
    // progress, so there is no catalogue entry to check.
    if (eng::Texture2D* nail = GameUtilsFiles::GetTextureFrom("Fingernail" + finger)) {
      if (eng::Material* material = hands ? dress_assets::OwnMaterial(hands, i + 5) : nullptr)
        material->SetMainTexture(nail);
    }
    const std::string ring = progress.QueryHands(mRoleKey, "Ring" + finger);
    // Skips the rest of the pass, which is harmless only while the ring is its last step; work
    // added below would be missed for fingers without one.
    if (ring.empty() || !IsCatalogueHandDeco("Ring", ring)) continue;
    for (const char* side : {"Bip001_L_Finger_ring0", "Bip001_R_Finger_ring0"}) {
      if (!YxUtilsSceneObjects::InstantiatePrefab(ring, Find(side + finger), true))
        eng::LogWarning("PrincessRole: no ring template at " + ring);
    }
  }
}
