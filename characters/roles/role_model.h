#pragma once
// RoleModel: what the dressable princess and prince share. A model is a component on its
// character object; its slots are numbered 1 .. SlotCount() and named by the subclass. Every
// put-on removes the slot's piece, loads the new key (or the slot's default for an empty
// key) from the dress catalogue, makes it the slot's current key and stores it at once in
// the saved progress. The look also travels as a dress-state folder ("role.plist" and, for
// the princess, copies of the make-up images).

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/render/image_codec.h"

class DressupTemplate;
namespace eng {
class Texture2D;
}

class RoleModel : public eng::Component {
  ENG_COMPONENT(RoleModel, eng::Component)
 public:
  static constexpr const char* kPlistName = "role.plist";

  const std::string& RoleKey() const { return mRoleKey; }
  bool NeedVoice() const { return mNeedVoice; }
  void SetNeedVoice(bool value) { mNeedVoice = value; }

  virtual void SuperAwake();
  virtual void SuperStart() {}
  virtual void SuperDestroy();

  // PutonDress of the slot of that name, with particles; false (logged) for a name that is
  // no slot of this model.
  bool PutonDressNamed(const std::string& slotName, const std::string& dressKey);

  // The slot's current key (the default's key after a take-off); empty for a slot name
  // that is not a slot.
  std::string QueryDressSlot(int slot) const;

  // What a dress-state folder of the present look holds: "role.plist" (every worn slot and
  // every make-up slot with an image; see role_plist.h) and copies of the make-up images it
  // lists, each a file to copy and its name in the folder. Reads, writes nothing.
  struct RolePListFiles {
    std::string plist;
    std::vector<std::pair<std::string, std::string>> copies;  // (source path, file name)
  };
  RolePListFiles PlanRolePList() const;
  // Writes that folder at destDirectory, the images first. False, logged, when the folder or
  // a file cannot be written.
  bool SaveRolePList(const std::string& destDirectory);
  // Puts the folder's look on the model: every slot of the file, and every slot the file
  // leaves absent or empty back to its default; the current keys follow, the saved progress
  // does not. A missing, corrupt or foreign file is logged with its path and changes
  // nothing (false).
  bool LoadRolePList(const std::string& destDirectory);
  static bool DeleteRolePList(const std::string& destDirectory);

  static void ShowParticlesOf(const DressupTemplate& record, eng::Object& model,
                              std::map<std::string, eng::Ref<eng::Object>>& points);

 protected:
  void OnCreate() override { SuperAwake(); }
  void OnStart() override { SuperStart(); }
  void OnDestroy() override { SuperDestroy(); }

  // The subclass's slots.
  virtual int SlotCount() const = 0;
  virtual std::string SlotName(int slot) const = 0;
  // 0 for a name that is no slot (logged by the subclass's conversion).
  virtual int SlotOf(std::string_view name) const = 0;
  virtual void RemoveSlot(int slot) = 0;
  // False when a piece the record names is missing (its material, texture, template or
  // object); an empty ResName loads nothing and is no failure.
  virtual bool LoadSlot(int slot, const std::string& dressKey, const std::string& resName,
                        const std::string& locationAdjust) = 0;
  // Make-up slots carry canvases instead of keys in the dress-state file.
  virtual bool IsMakeUpSlot(int /*slot*/) const { return false; }
  // The canvas objects of a make-up slot, in list order.
  virtual std::vector<eng::Object*> MakeUpCanvases(int /*slot*/) const { return {}; }
  // The layer of that canvas shows `image` as its base (its own base for none), unpainted.
  virtual void RestoreMakeUpLayer(eng::Object& /*canvas*/, eng::Texture2D* /*image*/) {}
  // What a picture file of that canvas may hold: no more than the canvas (a larger file is
  // refused before it is decoded).
  virtual eng::DecodeLimits MakeUpLimits(const eng::Object& /*canvas*/) const { return {}; }

  // The subclass's own put-on of a slot number (its virtual PutonDress).
  virtual void PutonDressSlot(int slot, const std::string& dressKey, bool isParticles) = 0;
  // Steps 1 to 4 of a put-on.
  void PutonSlot(int slot, const std::string& dressKey, bool isParticles);
  // Loads the key's record; a key the catalogue lacks, or a record naming a missing piece,
  // puts the slot's default back instead (logged), so a slot never stays bare.
  void LoadNewSlot(int slot, const std::string& dressKey, bool isParticles);
  // Loads the slot's default record; its key (empty when there is none).
  std::string LoadDefaultSlot(int slot);
  void StopLastVoiceSound();
  // Puts the saved key of every slot on, in slot order.
  void DressFromSavedProgress();

  // The model's descendant of that name, inactive ones included (a direct child before a
  // deeper namesake); none when absent.
  eng::Object* Find(std::string_view name) const;

  std::string mRoleKey;
  bool mNeedVoice = false;
  std::map<int, std::string> mCurrentDresses;
  std::map<std::string, eng::Ref<eng::Object>> mEffectPoints;
  std::string mCurrentAniName;
  int mLastVoiceSoundID = -1;
};
