/*
 * Dresses the prince by numbered slots. Calls by enum or by slot name are turned into a slot
 * number for the slot routines of RoleModel, whose overrides in the header lead back to
 * RemoveDress and LoadDress, where the visible change is made. Hair, coat, trousers and shoes are
 * objects found in the model and switched on or off by dress key; shirt, chest and skin load a
 * material or texture by resource name. SuperAwake finds the objects before it dresses the role.
 */
#include "characters/prince/prince_role.h"

#include <array>

#include "catalogue/dressup_template.h"
#include "characters/roles/dress_assets.h"
#include "engine/core/log.h"
#include "engine/core/log_excerpt.h"
#include "framework/storage/game_progress_data.h"
#include "framework/utils/scene_object_utils.h"

namespace {

using Slot = PrinceRole::E_DressUpType;

// The index is the enum value, so the order must match E_DressUpType: Coat is 4 and so is its name
// here. Index 0 is a filler, as slots start at 1.
constexpr std::array<std::string_view, 8> kSlotNames = {"",         "Hair_M",   "Shirt",  "Chest",
                                                        "Coat",     "Trousers", "Shoes_M", "Skin_M"};

}  // namespace

std::string PrinceRole::ConversionDressUpToString(E_DressUpType dressType) {
  // A negative value becomes a huge index in this cast, so the single comparison below covers both
  // ends; Count, which is 8, gives an empty string.
  const auto index = static_cast<std::size_t>(dressType);
  return index < kSlotNames.size() ? std::string(kSlotNames[index]) : std::string();
}

std::optional<PrinceRole::E_DressUpType> PrinceRole::ConversionDressUpToEnum(std::string_view name) {
  // SlotIndex returning 0 is taken as no match, which works because no real slot is 0.
  if (const int slot = dress_assets::SlotIndex(kSlotNames, name)) return static_cast<E_DressUpType>(slot);
  eng::LogError("PrinceRole: \"" + eng::LogExcerpt(name) + "\" is no dress slot");
  return std::nullopt;
}

int PrinceRole::SlotOf(std::string_view name) const { return dress_assets::SlotIndex(kSlotNames, name); }

// The order matters: the worn keys are emptied first, then the material objects and dress sets are
// looked up, and only then does InitDresses put on the saved look, which needs them.
void PrinceRole::SuperAwake() {
  RoleModel::SuperAwake();
  for (int slot = 1; slot <= SlotCount(); ++slot) mCurrentDresses[slot].clear();
  InitLocationMaterial();
  InitBindObjects();
  InitDresses();
}

void PrinceRole::PutonDress(E_DressUpType dressType, const std::string& dressKey, bool isParticles) {
  const int slot = static_cast<int>(dressType);
  // Values outside 1 to 7, such as Count, are ignored without a log line.
  if (slot < 1 || slot > SlotCount()) return;
  PutonSlot(slot, dressKey, isParticles);
}

void PrinceRole::PutonDress(const std::string& dressTypeStr, const std::string& dressKey, bool isParticles) {
  if (const auto slot = ConversionDressUpToEnum(dressTypeStr)) PutonDress(*slot, dressKey, isParticles);
}

// Taking off is putting on an empty key, and it goes through the virtual overload, so an override
// in a derived class handles both.
void PrinceRole::TakeoffDress(E_DressUpType dressType) { PutonDress(dressType, "", false); }

void PrinceRole::TakeoffDress(const std::string& dressTypeStr) {
  if (const auto slot = ConversionDressUpToEnum(dressTypeStr)) TakeoffDress(*slot);
}

std::string PrinceRole::QueryDress(const std::string& dressTypeStr) const {
  const auto slot = ConversionDressUpToEnum(dressTypeStr);
  return slot ? QueryDress(*slot) : std::string();
}

void PrinceRole::LoadNewDress(E_DressUpType dressType, const std::string& dressKey, bool isParticles) {
  LoadNewSlot(static_cast<int>(dressType), dressKey, isParticles);
}

std::string PrinceRole::LoadDefaultDress(E_DressUpType dressType) { return LoadDefaultSlot(static_cast<int>(dressType)); }

void PrinceRole::ClearDressSave(const std::string& roleKey) {
  GameProgressData& progress = GameProgressData::Instance();
  for (int slot = 1; slot <= SlotCount(); ++slot) progress.ClearDress(roleKey, SlotName(slot));
}

void PrinceRole::InitLocationMaterial() {
  mShirtMaterialObject = Find("shirt");
  mChestMaterialObject = Find("neck");
  mSkinMaterial = dress_assets::OwnMaterial(Find("prince"), 0);
}

// Null tells RemoveDress and LoadDress that the slot works with a material or texture instead of a
// set of objects.
PrinceRole::ObjectSet* PrinceRole::SetOf(E_DressUpType dressType) {
  switch (dressType) {
    case Slot::Hair_M: return &mHairSet;
    case Slot::Coat: return &mCoatSet;
    case Slot::Trousers: return &mTrousersSet;
    case Slot::Shoes_M: return &mShoesSet;
    default: return nullptr;
  }
}

void PrinceRole::InitBindObjects() {
  for (const DressupTemplate& record : DressupTemplate::Dic()) {
    const auto slot = static_cast<E_DressUpType>(SlotOf(record.Type));
    // Records of types that are not prince slots give 0 and are passed over quietly; the cast
    // value above is used only for a real slot.
    ObjectSet* set = SlotOf(record.Type) ? SetOf(slot) : nullptr;
    if (!set) continue;
    // An object that is not found is still entered as null, so LoadDress later returns false for
    // its key.
    eng::Object* object = Find(record.ResName);
    (*set)[record.key] = object;
    // Leaves each found piece switched on; hiding them is up to RemoveDress.
    dress_assets::SetActive(object, true);
  }
}

void PrinceRole::RemoveDress(E_DressUpType dressType) {
  if (ObjectSet* set = SetOf(dressType)) {
    // Hides the whole set, not just the worn piece, so it needs no current key and also clears the
    // state InitBindObjects leaves.
    for (const auto& [key, object] : *set) dress_assets::SetActive(object.Get(), false);
    return;
  }
  // Skin has no branch here: its texture stays until LoadDress sets another.
  if (dressType == Slot::Shirt) dress_assets::SetActive(mShirtMaterialObject.Get(), false);
  if (dressType == Slot::Chest) dress_assets::SetActive(mChestMaterialObject.Get(), false);
}

bool PrinceRole::LoadDress(E_DressUpType dressType, const std::string& dressKey, const std::string& resName,
                           const std::string& /*locationAdjust*/) {
  if (ObjectSet* set = SetOf(dressType)) {
    if (dressKey.empty()) return true;
    // Uses find so that an unknown key adds no entry to the set.
    const auto it = set->find(dressKey);
    eng::Object* object = it == set->end() ? nullptr : it->second.Get();
    dress_assets::SetActive(object, true);
    return object != nullptr;
  }
  if (resName.empty()) return true;
  if (dressType == Slot::Skin_M) {
    eng::Material* skin = mSkinMaterial.Get();
    eng::Texture2D* texture = dress_assets::LoadTexture(resName);
    // Both are checked before anything changes, so a failed load leaves the old skin texture in
    // place.
    if (!skin || !texture) return false;
    skin->SetMainTexture(texture);
    return true;
  }
  eng::Object* object = dressType == Slot::Shirt ? mShirtMaterialObject.Get()
                        : dressType == Slot::Chest ? mChestMaterialObject.Get()
                                                   : nullptr;
  eng::Material* material = dress_assets::LoadMaterial(resName);
  if (!object || !material) return false;
  dress_assets::ReplaceMaterial(object, 0, material);
  // Needed because RemoveDress may have switched the object off.
  object->SetActive(true);
  return true;
}
