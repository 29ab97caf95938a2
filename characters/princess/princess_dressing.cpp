// The slot rules of PrincessRole: what removing a slot's piece and loading a record do.

#include "catalogue/dressup_template.h"
#include "characters/princess/princess_role.h"
#include "characters/roles/dress_assets.h"
#include "engine/core/log.h"
#include "framework/text/text_split.h"
#include "framework/text/text_utils.h"
#include "framework/utils/scene_object_utils.h"
#include "toolkit/spring_skeleton.h"

namespace {

using Slot = PrincessRole::E_DressUpType;

// Passed to Invoke as the wait between placing a hair and switching its spring on.
constexpr float kHairSpringDelay = 0.8f;

// The body mesh's material index of a material slot; -1 for other slots.
int BodyMaterialIndex(Slot slot) {
  // LoadDress asks this first, so these five slots are handled by LoadBodyMaterial and do not
  // reach its switch.
  switch (slot) {
    case Slot::Eyes: return 2;
    case Slot::Brow: return 3;
    case Slot::Eyelash: return 4;
    case Slot::Glove: return 6;
    case Slot::Shoes: return 7;
    default: return -1;
  }
}

// "Hair_05" -> "_05": the name of the crown node that fits the hair.
std::string HairTail(const std::string& hairKey) {
  // Searches from the end, so "Hair_A_05" also gives "_05"; a key without an underscore gives an
  // empty name.
  const std::size_t at = hairKey.rfind('_');
  return at == std::string::npos ? std::string() : hairKey.substr(at);
}

// Hides the whole set, so the caller need not know which piece is worn.
void HideAll(const std::map<std::string, eng::Ref<eng::Object>>& objects) {
  for (const auto& [key, object] : objects) dress_assets::SetActive(object.Get(), false);
}

}  // namespace

// Takes the slot's piece out of sight but leaves its recorded key alone; LoadHair relies on the
// crown's key still being there.
void PrincessRole::RemoveDress(E_DressUpType dressType) {
  // Uses find because many slots have no material object, and indexing would add empty entries for
  // them.
  const auto found = mLocationMaterialsObject.find(dressType);
  eng::Object* materialObject = found == mLocationMaterialsObject.end() ? nullptr : found->second.Get();
  switch (dressType) {
    case Slot::Brow:
    case Slot::Eyes:
    case Slot::Eyelash:
    case Slot::Glove:
    case Slot::Shoes:
    case Slot::Earring:
      dress_assets::SetActive(materialObject, false);
      break;
    case Slot::Facepaint:
      // Face paint is a texture on a material, not an object that can be hidden, so a clean
      // texture takes its place; skin works the same way below.
      if (eng::Material* paint = mFacePaint.Get()) paint->SetMainTexture(dress_assets::LoadTexture(kCleanTexture));
      break;
    case Slot::Hair:
      // The crown hangs on a node chosen to fit the hair, so it goes with the hair. LoadHair puts
      // it back on the node for the new one.
      RemoveDress(Slot::Crown);
      for (const auto& location : mBindLocations[Slot::Hair]) dress_assets::RemoveChildren(location.Get());
      break;
    case Slot::Crown:
      // Goes two levels down: only what hangs on the nodes is removed. The nodes themselves must
      // stay, as PlaceCrown looks them up by name.
      for (const auto& location : mBindLocations[Slot::Crown]) {
        if (eng::Object* nodes = location.Get())
          for (eng::Object* node : nodes->Children()) dress_assets::RemoveChildren(node);
      }
      break;
    case Slot::Necklace:
      HideAll(mNecklaces);
      break;
    case Slot::Dress:
      HideAll(mClothes);
      break;
    case Slot::Bracelets:
      for (const auto& bracelet : mBracelets) dress_assets::SetActive(bracelet.Get(), false);
      break;
    case Slot::Skin:
      for (const auto& skin : mSkins)
        if (eng::Material* material = skin.Get()) material->SetMainTexture(dress_assets::LoadTexture(kCleanTexture));
      break;
    default:
      break;  // the make-up slots keep their layers
  }
}

// Puts the material at the given index of the slot's object, so a brow goes to index 3. An empty
// name is a success with nothing to do; a failed lookup returns before anything is changed.
bool PrincessRole::LoadBodyMaterial(E_DressUpType dressType, int index, const std::string& resName) {
  if (resName.empty()) return true;
  eng::Object* body = mLocationMaterialsObject[dressType].Get();
  eng::Material* material = dress_assets::LoadMaterial(resName);
  if (!body || !material) return false;
  dress_assets::ReplaceMaterial(body, index, material);
  // Undoes the hiding done by RemoveDress.
  body->SetActive(true);
  return true;
}

// Works on material 0 of a single object, for the earring and each bracelet. An empty name is not
// treated as success here, so callers test the record's name first.
bool PrincessRole::LoadObjectMaterial(eng::Object* object, const std::string& resName) {
  eng::Material* material = dress_assets::LoadMaterial(resName);
  if (!object || !material) return false;
  dress_assets::ReplaceMaterial(object, 0, material);
  object->SetActive(true);
  return true;
}

// Returns true when nothing was found missing, which includes a record with nothing to load. The
// make-up slots return true whatever LoadMakeUp does.
bool PrincessRole::LoadDress(E_DressUpType dressType, const std::string& dressKey, const std::string& resName,
                             const std::string& locationAdjust) {
  if (const int index = BodyMaterialIndex(dressType); index >= 0) return LoadBodyMaterial(dressType, index, resName);
  switch (dressType) {
    case Slot::Eyeline:
    case Slot::Eyeshadow:
    case Slot::Blusher:
    case Slot::Lipstick:
    case Slot::Lipgloss:
      // Passes on even an empty name, unlike the other slots: RemoveDress leaves the make-up
      // layers alone, so LoadMakeUp has to deal with that case.
      LoadMakeUp(dressType, resName);
      return true;
    case Slot::Facepaint: {
      if (resName.empty()) return true;
      eng::Material* paint = mFacePaint.Get();
      eng::Texture2D* texture = dress_assets::LoadTexture(resName);
      if (!paint || !texture) return false;
      paint->SetMainTexture(texture);
      return true;
    }
    case Slot::Hair:
      return resName.empty() || LoadHair(dressKey, resName);
    case Slot::Earring:
      return resName.empty() || LoadObjectMaterial(mLocationMaterialsObject[Slot::Earring].Get(), resName);
    case Slot::Crown:
      // The worn hair decides which node the crown hangs on.
      return resName.empty() || PlaceCrown(dressKey, QueryDress(Slot::Hair));
    case Slot::Necklace: {
      if (dressKey.empty()) return true;
      // An unknown key gives an empty reference, and so the result is false.
      eng::Object* necklace = mNecklaces[dressKey].Get();
      dress_assets::SetActive(necklace, true);
      return necklace != nullptr;
    }
    case Slot::Dress: {
      if (dressKey.empty()) return true;
      eng::Object* dress = mClothes[dressKey].Get();
      if (!dress) return false;
      dress->SetActive(true);
      // Fits the shadow's scale to the dress; without an adjustment the scale stays as it was.
      if (!locationAdjust.empty())
        if (eng::Object* shadow = mShadow.Get())
          shadow->GetTransform().SetLocalScale(YxUtilsText::ParseVector3String(locationAdjust));
      return true;
    }
    case Slot::Bracelets: {
      if (resName.empty()) return true;
      const std::vector<std::string> parts = SplitText(resName, ',');
      bool whole = true;
      // Names and bracelets pair up by position and any surplus is ignored: 3 names for 2
      // bracelets load the first 2. The load stands before `&& whole`, so an earlier failure does
      // not skip the later pieces.
      for (std::size_t i = 0; i < parts.size() && i < mBracelets.size(); ++i)
        whole = LoadObjectMaterial(mBracelets[i].Get(), parts[i]) && whole;
      return whole;
    }
    case Slot::Skin: {
      if (resName.empty()) return true;
      const std::vector<std::string> parts = SplitText(resName, ',');
      bool whole = true;
      // Pairs by position as for bracelets; a part that fails keeps its old texture while the
      // others are still set.
      for (std::size_t i = 0; i < parts.size() && i < mSkins.size(); ++i) {
        eng::Material* skin = mSkins[i].Get();
        eng::Texture2D* texture = dress_assets::LoadTexture(parts[i]);
        if (skin && texture)
          skin->SetMainTexture(texture);
        else
          whole = false;
      }
      return whole;
    }
    default:
      return true;
  }
}

// Puts a copy of the hair under each hair location and succeeds if at least one could be made. It
// does not remove the old hair; that is RemoveDress's work.
bool PrincessRole::LoadHair(const std::string& dressKey, const std::string& resName) {
  bool placed = false;
  for (const auto& location : mBindLocations[Slot::Hair]) {
    eng::Object* hair = YxUtilsSceneObjects::InstantiatePrefab(resName, location.Get(), true);
    // Stops a wait begun for an earlier hair, which would otherwise switch the new spring on too
    // soon.
    CancelInvoke("ChangeHair");
    if (!hair) {
      eng::LogWarning("PrincessRole: no hair template at " + resName);
      continue;
    }
    placed = true;
    if (auto* spring = hair->GetComponent<VENKO::SpringSkeleton>()) {
      // Stored before the wait begins, because ChangeHair takes no argument and reads this member.
      // The spring stays off until then.
      mHairSpringSkeleton = spring;
      spring->SetEnable(false);
      Invoke("ChangeHair", kHairSpringDelay);
    }
  }
  if (!placed) return false;
  const std::string crown = QueryDress(Slot::Crown);
  // Passes the new hair's key directly, so the node does not depend on whether the slot's record
  // is already up to date. The result is not used: a crown that fails does not make the hair fail.
  if (!crown.empty()) PlaceCrown(crown, dressKey);
  return true;
}

// Hangs the crown on the node named after the hair's tail, so "Hair_05" uses "_05". A key without
// a record or resource name counts as nothing to place.
bool PrincessRole::PlaceCrown(const std::string& crownKey, const std::string& hairKey) {
  const DressupTemplate* record = DressupTemplate::Tem(crownKey);
  if (!record || record->ResName.empty()) return true;
  const std::string node = HairTail(hairKey);
  bool whole = true;
  for (const auto& location : mBindLocations[Slot::Crown]) {
    eng::Object* parent = YxUtilsSceneObjects::FindGameObjectByName(location.Get(), node);
    // A hair without a fitting node only logs a warning and leaves the result true, whereas a
    // crown template that cannot be made turns it false.
    if (!parent) {
      eng::LogWarning("PrincessRole: no crown node \"" + node + "\" for " + hairKey);
      continue;
    }
    if (!YxUtilsSceneObjects::InstantiatePrefab(record->ResName, parent, true)) {
      eng::LogWarning("PrincessRole: no crown template at " + record->ResName);
      whole = false;
    }
  }
  return whole;
}

void PrincessRole::ChangeHair() {
  // The cast gives null when no spring is held, and then nothing happens.
  if (auto* spring = dynamic_cast<VENKO::SpringSkeleton*>(mHairSpringSkeleton.Get())) spring->SetEnable(true);
}

// Null until a hair with a spring has been placed, so callers must test it.
VENKO::SpringSkeleton* PrincessRole::HairSpringSkeleton() const {
  return dynamic_cast<VENKO::SpringSkeleton*>(mHairSpringSkeleton.Get());
}
