#pragma once
// PrincessRole: the dressable princess. Turns dress keys of the catalogue into visible
// changes on her model: materials of the body mesh, face and skin textures, hair and crown
// copies at the bone locations (a worn crown follows every hair change to the node of the new
// hair), dress and necklace objects, make-up layers (paint canvases), nail stickers, painted
// nails, rings on both hands and a soft ground shadow. Every put-on is stored at once in the
// saved progress; the whole saved look is put on when the component is added.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "characters/princess/make_up_element.h"
#include "characters/roles/role_factory.h"
#include "characters/roles/role_model.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/render/material.h"

namespace VENKO {
class SpringSkeleton;
}

class PrincessRole : public RoleModel {
  ENG_COMPONENT(PrincessRole, RoleModel)
 public:
  enum class E_DressUpType {
    Brow = 1, Eyes, Eyelash, Eyeline, Eyeshadow, Blusher, Lipstick, Lipgloss, Facepaint,
    Hair, Earring, Crown, Necklace, Dress, Glove, Bracelets, Shoes, Skin, Count
  };
  static constexpr const char* kDefaultRoleKey = "1001";
  static constexpr const char* kShadowPath = "Entities/Items/Prefab/shadow";
  static constexpr const char* kCleanTexture = "Entities/Character/Texture/clean";
  static constexpr const char* kHandsMesh = "polySurface24";
  // The seven make-up canvases, in the order of their slots.
  static const std::vector<std::string>& MakeUpCanvasNames();

  static void Describe(eng::TypeBuilder<PrincessRole>& b);
  PrincessRole() { mRoleKey = kDefaultRoleKey; }

  void SuperAwake() override;

  // An empty key puts the slot's default back.
  virtual void PutonDress(E_DressUpType dressType, const std::string& dressKey, bool isParticles = false);
  // Nothing, with the conversion's error, for a name that is no slot.
  virtual void PutonDress(const std::string& dressTypeStr, const std::string& dressKey, bool isParticles = false);
  virtual void TakeoffDress(E_DressUpType dressType);
  virtual void TakeoffDress(const std::string& dressTypeStr);
  std::string QueryDress(E_DressUpType dressType) const { return QueryDressSlot(static_cast<int>(dressType)); }
  std::string QueryDress(const std::string& dressTypeStr) const;

  void ShowShadow();
  void HideShadow(float duration = 0.3f);
  // Switches the current hair's spring skeleton on (called by name, 0.8 s after a hair).
  void ChangeHair();

  static std::string ConversionDressUpToString(E_DressUpType dressType);
  // None, with an error naming the text, for a name that is no slot (exact, case included).
  static std::optional<E_DressUpType> ConversionDressUpToEnum(std::string_view name);

  // Make-up.
  bool PaintBrush(eng::Vec3 collisionPos, const std::string& dressTypeStr, const std::string& dressKey);
  void SavePaint(const std::string& dressTypeStr);
  void SaveMakeUp();
  // Deletes the saved keys of every slot of the role (without saving the store) and the
  // seven persistent make-up images.
  void ClearDressSave(const std::string& roleKey);

  template <class T = PrincessRole>
  static T* Create(eng::Object* parent, const std::string& key = kDefaultRoleKey) {
    return role_factory::Create<T>(key, parent);
  }
  template <class T = PrincessRole>
  static T* Replace(eng::Object* old, const std::string& key = kDefaultRoleKey) {
    return role_factory::Replace<T>(key, old);
  }

  // Internal steps that subclasses and the dress-state file rely on.
  void RemoveDress(E_DressUpType dressType);
  void LoadNewDress(E_DressUpType dressType, const std::string& dressKey, bool isParticles = false);
  std::string LoadDefaultDress(E_DressUpType dressType);
  // False when a piece the record names is missing (nothing of it shows).
  bool LoadDress(E_DressUpType dressType, const std::string& dressKey, const std::string& resName,
                 const std::string& locationAdjust);

  // Views for scenes and tests.
  eng::Object* Shadow() const { return mShadow.Get(); }
  const std::vector<std::shared_ptr<MakeUpElement>>& MakeUpElements(E_DressUpType dressType) const;
  VENKO::SpringSkeleton* HairSpringSkeleton() const;

 protected:
  int SlotCount() const override { return static_cast<int>(E_DressUpType::Count) - 1; }
  std::string SlotName(int slot) const override { return ConversionDressUpToString(static_cast<E_DressUpType>(slot)); }
  int SlotOf(std::string_view name) const override;
  void RemoveSlot(int slot) override { RemoveDress(static_cast<E_DressUpType>(slot)); }
  bool LoadSlot(int slot, const std::string& dressKey, const std::string& resName,
                const std::string& locationAdjust) override {
    return LoadDress(static_cast<E_DressUpType>(slot), dressKey, resName, locationAdjust);
  }
  void PutonDressSlot(int slot, const std::string& dressKey, bool isParticles) override {
    PutonDress(static_cast<E_DressUpType>(slot), dressKey, isParticles);
  }
  bool IsMakeUpSlot(int slot) const override;
  std::vector<eng::Object*> MakeUpCanvases(int slot) const override;
  void RestoreMakeUpLayer(eng::Object& canvas, eng::Texture2D* image) override;
  eng::DecodeLimits MakeUpLimits(const eng::Object& canvas) const override;

  void InitShadow();
  void InitBindLocations();
  void InitLocationMaterialDic();
  void InitBindObjects();
  void InitMakeUp();
  void InitDresses() { DressFromSavedProgress(); }
  void InitHands();

 private:
  void LoadMakeUp(E_DressUpType dressType, const std::string& resName);
  bool LoadHair(const std::string& dressKey, const std::string& resName);
  // The crown of crownKey under the node of hairKey's tail in every crown location; false
  // when its template is missing.
  bool PlaceCrown(const std::string& crownKey, const std::string& hairKey);
  bool LoadBodyMaterial(E_DressUpType dressType, int index, const std::string& resName);
  // Material 0 of `object` becomes the material at resName and the object shows.
  static bool LoadObjectMaterial(eng::Object* object, const std::string& resName);

  std::map<E_DressUpType, std::vector<eng::Ref<eng::Object>>> mBindLocations;
  std::map<E_DressUpType, eng::Ref<eng::Object>> mLocationMaterialsObject;
  std::vector<eng::Ref<eng::Object>> mBracelets;
  std::map<std::string, eng::Ref<eng::Object>> mClothes;
  std::map<std::string, eng::Ref<eng::Object>> mNecklaces;
  std::vector<eng::Ref<eng::Material>> mSkins;
  eng::Ref<eng::Material> mFacePaint;
  std::map<E_DressUpType, std::vector<std::shared_ptr<MakeUpElement>>> mMakeUpElements;
  eng::Ref<eng::Object> mShadow;
  eng::Ref<eng::Component> mHairSpringSkeleton;
};
