/*
 * Declares a role whose slots are typed by an enum, while its base class counts them as plain
 * integers. The public calls take the enum or a slot name; the protected overrides receive the
 * base's slot number, cast it and forward to the typed methods. The sets and references at the end
 * are filled during SuperAwake and then used to show, hide or repaint pieces.
 */
#pragma once
// PrinceRole: the dressable prince: seven slots of hair, shirt and chest materials, coat,
// trousers and shoe objects and a skin texture; no make-up, hands, hair springs or shadow.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "characters/roles/role_factory.h"
#include "characters/roles/role_model.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"

class PrinceRole : public RoleModel {
  ENG_COMPONENT(PrinceRole, RoleModel)
 public:
  // Starts at 1 so that 0 can mean no slot. A new slot goes before Count and needs its name at the
  // same index in the name table of the source file.
  enum class E_DressUpType { Hair_M = 1, Shirt, Chest, Coat, Trousers, Shoes_M, Skin_M, Count };
  static constexpr const char* kDefaultRoleKey = "1002";

  static void Describe(eng::TypeBuilder<PrinceRole>&) {}
  // Sets the key in the constructor, so it is in place before SuperAwake runs.
  PrinceRole() { mRoleKey = kDefaultRoleKey; }

  void SuperAwake() override;

  // The default for isParticles comes from the static type of the call, so an override should
  // repeat the same default.
  virtual void PutonDress(E_DressUpType dressType, const std::string& dressKey, bool isParticles = false);
  virtual void PutonDress(const std::string& dressTypeStr, const std::string& dressKey, bool isParticles = false);
  virtual void TakeoffDress(E_DressUpType dressType);
  virtual void TakeoffDress(const std::string& dressTypeStr);
  std::string QueryDress(E_DressUpType dressType) const { return QueryDressSlot(static_cast<int>(dressType)); }
  std::string QueryDress(const std::string& dressTypeStr) const;

  // The prince has no shadow: both do nothing.
  void ShowShadow() {}
  void HideShadow(float /*duration*/ = 0.3f) {}

  static std::string ConversionDressUpToString(E_DressUpType dressType);
  // Gives nullopt and logs an error for an unknown name; SlotOf is the quiet counterpart that
  // returns 0.
  static std::optional<E_DressUpType> ConversionDressUpToEnum(std::string_view name);

  // Deletes the saved keys of every slot of the role, without saving the store.
  void ClearDressSave(const std::string& roleKey);

  // T lets a derived class use the same factory and default key.
  template <class T = PrinceRole>
  static T* Create(eng::Object* parent, const std::string& key = kDefaultRoleKey) {
    return role_factory::Create<T>(key, parent);
  }
  template <class T = PrinceRole>
  static T* Replace(eng::Object* old, const std::string& key = kDefaultRoleKey) {
    return role_factory::Replace<T>(key, old);
  }

  // Changes only what is seen; the key recorded for the slot is left alone.
  void RemoveDress(E_DressUpType dressType);
  void LoadNewDress(E_DressUpType dressType, const std::string& dressKey, bool isParticles = false);
  std::string LoadDefaultDress(E_DressUpType dressType);
  // False when a piece the record names is missing.
  bool LoadDress(E_DressUpType dressType, const std::string& dressKey, const std::string& resName,
                 const std::string& locationAdjust);

 protected:
  // Count is 8, so there are 7 slots, numbered 1 to 7.
  int SlotCount() const override { return static_cast<int>(E_DressUpType::Count) - 1; }
  // A number outside the slots gives an empty name.
  std::string SlotName(int slot) const override { return ConversionDressUpToString(static_cast<E_DressUpType>(slot)); }
  // Quiet because InitBindObjects asks it about records of any type, many of which may not be
  // prince slots.
  int SlotOf(std::string_view name) const override;
  void RemoveSlot(int slot) override { RemoveDress(static_cast<E_DressUpType>(slot)); }
  bool LoadSlot(int slot, const std::string& dressKey, const std::string& resName,
                const std::string& locationAdjust) override {
    return LoadDress(static_cast<E_DressUpType>(slot), dressKey, resName, locationAdjust);
  }
  // Calls the virtual enum overload, so a derived class that overrides it also handles requests
  // from the base.
  void PutonDressSlot(int slot, const std::string& dressKey, bool isParticles) override {
    PutonDress(static_cast<E_DressUpType>(slot), dressKey, isParticles);
  }

  void InitShadow() {}
  void InitLocationMaterial();
  void InitBindObjects();
  // Needs the results of InitLocationMaterial and InitBindObjects.
  void InitDresses() { DressFromSavedProgress(); }

 private:
  using ObjectSet = std::map<std::string, eng::Ref<eng::Object>>;
  // Null for shirt, chest and skin, which have no set.
  ObjectSet* SetOf(E_DressUpType dressType);

  // Maps a dress key to its object in the model; the value is null when the object was not found.
  ObjectSet mHairSet;
  // The shirt and chest slots replace material 0 of these two objects.
  eng::Ref<eng::Object> mShirtMaterialObject;
  eng::Ref<eng::Object> mChestMaterialObject;
  // The skin slot changes the main texture of this material.
  eng::Ref<eng::Material> mSkinMaterial;
  ObjectSet mCoatSet;
  ObjectSet mTrousersSet;
  ObjectSet mShoesSet;
  eng::Ref<eng::Object> mShadow;
};
