/*
 * Puts dress pieces on numbered slots and saves or restores a whole look as a folder. PutonSlot
 * clears the slot, loads the piece or the default, then records the key in mCurrentDresses and in
 * the saved progress; the subclass supplies the slot names and the actual removing and loading.
 * SaveRolePList writes the recorded keys and the make-up pictures with a plist naming them.
 * LoadRolePList reads such a folder and rebuilds the slots directly, not through PutonSlot, so it
 * does not itself store the keys in the progress.
 */
#include "characters/roles/role_model.h"


#include "catalogue/default_dressup_template.h"
#include "catalogue/dressup_template.h"
#include "characters/roles/role_plist.h"
#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/core/log_excerpt.h"
#include "engine/platform/files.h"
#include "framework/app/framework_runtime.h"
#include "framework/storage/game_progress_data.h"
#include "framework/text/text_split.h"
#include "framework/text/text_utils.h"
#include "framework/utils/common.h"
#include "framework/utils/game_utils_files.h"
#include "framework/utils/scene_object_utils.h"

namespace {

constexpr const char* kRoleKeyEntry = "RoleKey";
constexpr float kEffectSeconds = 5.0f;

std::string FolderFile(const std::string& folder, const std::string& name) { return folder + "/" + name; }

}  // namespace

void RoleModel::SuperAwake() { mNeedVoice = true; }

eng::Object* RoleModel::Find(std::string_view name) const {
  return YxUtilsSceneObjects::FindGameObjectByNameInAllChildren(&GetObject(), name);
}

void RoleModel::SuperDestroy() { StopLastVoiceSound(); }

// SlotOf stays quiet about unknown names, so the error is raised here. The put-on goes through the
// virtual PutonDressSlot, with particles switched on.
bool RoleModel::PutonDressNamed(const std::string& slotName, const std::string& dressKey) {
  const int slot = SlotOf(slotName);
  if (!eng::Check(slot != 0, GetObject().GetName() + ": \"" + slotName + "\" is no dress slot")) return false;
  PutonDressSlot(slot, dressKey, true);
  return true;
}

std::string RoleModel::QueryDressSlot(int slot) const {
  auto it = mCurrentDresses.find(slot);
  return it == mCurrentDresses.end() ? std::string() : it->second;
}

// An id of -1 means no sound. Resetting it makes a second call do nothing instead of stopping an
// id that is no longer this role's.
void RoleModel::StopLastVoiceSound() {
  if (mLastVoiceSoundID != -1) Common::StopSoundEffect(mLastVoiceSoundID);
  mLastVoiceSoundID = -1;
}

// Slots are dressed in ascending order, without particles, so creating a role sets off no effects.
// A slot with no stored key goes through with an empty one and gets its default.
void RoleModel::DressFromSavedProgress() {
  for (int slot = 1; slot <= SlotCount(); ++slot)
    PutonDressSlot(slot, GameProgressData::Instance().QueryDress(mRoleKey, SlotName(slot)), false);
}

// Two different values are recorded for an empty key: mCurrentDresses gets the key of the default
// piece, so queries tell what is worn, while the progress gets the empty key, so the slot goes on
// following the default.
void RoleModel::PutonSlot(int slot, const std::string& dressKey, bool isParticles) {
  RemoveSlot(slot);
  std::string current;
  if (dressKey.empty()) {
    current = LoadDefaultSlot(slot);
  } else {
    LoadNewSlot(slot, dressKey, isParticles);
    current = dressKey;
  }
  mCurrentDresses[slot] = current;
  GameProgressData::Instance().SetDress(mRoleKey, SlotName(slot), dressKey);
}

// Default records are keyed by role and slot, such as "1001:Hair". Without a record the slot stays
// bare and the result is empty.
std::string RoleModel::LoadDefaultSlot(int slot) {
  const DefaultDressupTemplate* record = DefaultDressupTemplate::Tem(mRoleKey + ":" + SlotName(slot));
  if (!record) return {};
  LoadSlot(slot, record->DressKey, record->ResName, record->LocationAdjust);
  return record->DressKey;
}

void RoleModel::LoadNewSlot(int slot, const std::string& dressKey, bool isParticles) {
  const DressupTemplate* record = DressupTemplate::Tem(dressKey);
  if (!record) {
    eng::LogWarning(GetObject().GetName() + ": no dress record \"" + eng::LogExcerpt(dressKey) + "\" for " +
                    SlotName(slot) + "; the default stays on");
    LoadDefaultSlot(slot);
    return;
  }
  if (!LoadSlot(slot, dressKey, record->ResName, record->LocationAdjust)) {
    eng::LogWarning(GetObject().GetName() + ": \"" + eng::LogExcerpt(dressKey) +
                    "\" names a missing piece; the default of " + SlotName(slot) + " stays on");
    // Clears the slot again after the failed load, so that the default goes on from the same state
    // as in PutonSlot.
    RemoveSlot(slot);
    LoadDefaultSlot(slot);
    return;
  }
  // Both fallbacks return earlier, so a default that stands in for a missing piece shows no
  // particles.
  if (isParticles) ShowParticlesOf(*record, GetObject(), mEffectPoints);
}

// Pairs the two comma-separated lists by position. With effects "a,b" and the single point "hand",
// a plays at hand and b is left with an empty point name. An empty effect name is skipped but
// still uses up its position.
void RoleModel::ShowParticlesOf(const DressupTemplate& record, eng::Object& model,
                                std::map<std::string, eng::Ref<eng::Object>>& points) {
  if (record.EffectName.empty() || record.EffectPoint.empty()) return;
  const std::vector<std::string> names = SplitText(record.EffectName, ',');
  const std::vector<std::string> pointNames = SplitText(record.EffectPoint, ',');
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i].empty()) continue;
    const std::string pointName = i < pointNames.size() ? pointNames[i] : std::string();
    // Each point name is searched for once and kept in the caller's map. A search that found
    // nothing is kept too and not repeated.
    auto it = points.find(pointName);
    if (it == points.end())
      it = points.emplace(pointName, YxUtilsSceneObjects::FindGameObjectByNameInAllChildren(&model, pointName)).first;
    Common::ShowParticles(names[i], it->second.Get(), kEffectSeconds, true);
  }
}

// Only gathers what to write; nothing is changed on disk here. Without a file service the make-up
// slots drop out, but the plist text is still made. A canvas shared by two slots is named under
// both and its copy is planned twice.
RoleModel::RolePListFiles RoleModel::PlanRolePList() const {
  RolePListFiles out;
  eng::Files* files = FrameworkFiles("SaveRolePList");
  // LoadRolePList refuses a file whose role key is absent or differs from its own, so this entry
  // must be written.
  RolePlistEntries entries{{kRoleKeyEntry, mRoleKey}};
  for (int slot = 1; slot <= SlotCount(); ++slot) {
    // An empty slot, or a make-up slot with no image, is left out: a load puts it back to
    // its default all the same.
    if (!IsMakeUpSlot(slot)) {
      std::string key = QueryDressSlot(slot);
      if (!key.empty()) entries.emplace_back(SlotName(slot), std::move(key));
      continue;
    }
    std::vector<std::string> copied;
    for (const eng::Object* canvas : MakeUpCanvases(slot)) {
      const std::optional<std::string> source = persistent_files::PathOf(canvas->GetName(), ".png", "SaveRolePList");
      if (!source || !files || !files->Exists(*source)) continue;
      out.copies.emplace_back(*source, canvas->GetName() + ".png");
      copied.push_back(canvas->GetName());
    }
    if (!copied.empty()) entries.emplace_back(SlotName(slot), std::move(copied));
  }
  out.plist = RolePlistText(entries);
  return out;
}

// The plist is written last, so a failed picture copy returns before a new list can name pictures
// that did not arrive.
bool RoleModel::SaveRolePList(const std::string& destDirectory) {
  eng::Files* files = FrameworkFiles("SaveRolePList");
  if (!files) return false;
  const RolePListFiles look = PlanRolePList();
  if (!files->CreateFolder(destDirectory)) return false;  // the file service logged why
  for (const auto& [source, name] : look.copies)
    if (!files->Copy(source, FolderFile(destDirectory, name))) return false;
  return files->WriteText(FolderFile(destDirectory, kPlistName), look.plist);
}

// Reads the whole file into keys and canvases before touching the model, so a file that cannot be
// read or belongs to another role leaves the look unchanged. Single bad entries are logged and
// skipped, and the result is still true.
bool RoleModel::LoadRolePList(const std::string& destDirectory) {
  const std::string path = FolderFile(destDirectory, kPlistName);
  const std::optional<PlistValue> root = ReadRolePlist(path);
  if (!root) return false;
  const auto roleKey = root->find(kRoleKeyEntry);
  // The order of the tests matters: find must have succeeded and the value must be a string before
  // get may be called.
  if (roleKey == root->end() || !roleKey->is_string() || roleKey->get<std::string>() != mRoleKey) {
    eng::LogError("LoadRolePList: " + path + " is not the dress state of role " + mRoleKey);
    return false;
  }
  // What the file gives each slot; absent, empty or unreadable entries stay default.
  std::map<int, std::string> keys;
  std::map<int, std::vector<std::string>> canvases;
  for (const auto& [name, value] : root->items()) {
    if (name == kRoleKeyEntry) continue;
    const int slot = SlotOf(name);
    if (slot == 0) {
      eng::LogWarning("LoadRolePList: " + path + ": \"" + eng::LogExcerpt(name) + "\" is no slot; skipped");
      continue;
    }
    if (IsMakeUpSlot(slot)) {
      if (!value.is_array()) {
        eng::LogWarning("LoadRolePList: " + path + ": " + name + " is not a list of canvases; skipped");
        continue;
      }
      for (const PlistValue& item : value) {
        const std::string canvas = item.is_string() ? item.get<std::string>() : std::string();
        bool own = false;
        // Accepts only names of this slot's own canvases. The picture path is later built from the
        // canvas object's name, never from the text in the file.
        for (const eng::Object* layer : MakeUpCanvases(slot)) own = own || layer->GetName() == canvas;
        if (own)
          canvases[slot].push_back(canvas);
        else
          eng::LogWarning("LoadRolePList: " + path + ": \"" + eng::LogExcerpt(canvas) + "\" is no canvas of " + name +
                          "; skipped");
      }
    } else if (value.is_string()) {
      keys[slot] = value.get<std::string>();
    } else {
      eng::LogWarning("LoadRolePList: " + path + ": " + name + " is not a dress key; skipped");
    }
  }
  // The current keys first, so that the hair places the recorded crown.
  for (int slot = 1; slot <= SlotCount(); ++slot) {
    // Indexing creates an empty entry for a slot the file did not mention, so the next loop can
    // treat absent and empty alike.
    const std::string& key = keys[slot];
    const DefaultDressupTemplate* fallback = DefaultDressupTemplate::Tem(mRoleKey + ":" + SlotName(slot));
    mCurrentDresses[slot] = !key.empty() ? key : fallback ? fallback->DressKey : std::string();
  }
  for (int slot = 1; slot <= SlotCount(); ++slot) {
    // Make-up slots are left to RestoreMakeUpLayer below, which works per canvas, because two
    // slots can share one.
    if (IsMakeUpSlot(slot)) continue;
    RemoveSlot(slot);
    if (keys[slot].empty())
      LoadDefaultSlot(slot);
    else
      LoadNewSlot(slot, keys[slot], false);
  }
  // A layer shared by two slots shows its image when either lists it.
  std::map<eng::Object*, bool> layers;
  for (int slot = 1; slot <= SlotCount(); ++slot) {
    if (!IsMakeUpSlot(slot)) continue;
    for (eng::Object* canvas : MakeUpCanvases(slot)) {
      bool listed = false;
      for (const std::string& name : canvases[slot]) listed = listed || name == canvas->GetName();
      // Keeps an earlier yes: if slot 7, Lipstick, lists the canvas and slot 8, Lipgloss, does
      // not, the second pass gives true || false. Plain assignment would let the later slot drop
      // the picture.
      layers[canvas] = layers[canvas] || listed;
    }
  }
  for (const auto& [canvas, listed] : layers) {
    // A canvas that no slot listed gets a null image, which resets it, so make-up worn before the
    // load does not remain.
    eng::Texture2D* image =
        listed ? GameUtilsFiles::GetTexture(FolderFile(destDirectory, canvas->GetName() + ".png"), MakeUpLimits(*canvas))
               : nullptr;
    RestoreMakeUpLayer(*canvas, image);
  }
  return true;
}

// Without a file service the result is false and no delete is tried.
bool RoleModel::DeleteRolePList(const std::string& destDirectory) {
  eng::Files* files = FrameworkFiles("DeleteRolePList");
  return files && files->DeleteFolder(destDirectory);
}
