#include "scenes/date/dance/dance_slot.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "framework/app/framework_runtime.h"
#include "framework/storage/game_progress_data.h"
#include "framework/utils/game_utils.h"
#include "scenes/date/dance/role_xml.h"
#include "scenes/date/dance/user_control_ai.h"

namespace dance_slot {
namespace {

constexpr const char* kNewMark = ".new";
constexpr const char* kOldMark = ".old";

// A look folder put aside by a save that was cut short between its two renames comes back.
void RecoverLook(eng::Files& files, const std::filesystem::path& look) {
  const std::filesystem::path old = look.string() + kOldMark;
  if (!files.FolderExists(look) && files.FolderExists(old)) files.Rename(old, look);
}

// Moves the finished temporary folder over the slot's look folder.
bool CommitLook(eng::Files& files, const std::filesystem::path& fresh, const std::filesystem::path& look) {
  const std::filesystem::path old = look.string() + kOldMark;
  files.DeleteFolder(old);
  if (files.FolderExists(look) && !files.Rename(look, old)) return false;
  if (!files.Rename(fresh, look)) {
    RecoverLook(files, look);
    return false;
  }
  files.DeleteFolder(old);
  return true;
}

}  // namespace

std::string RecordName(int slot) { return GameProgressData::VideoName() + std::to_string(slot); }
std::string LookName(int slot) { return GameProgressData::DressName() + std::to_string(slot); }

bool Save(RoleXML& record, UserControlAI* princess, const eng::Texture2D* capture) {
  eng::Files* files = FrameworkFiles("DirectorManual.saveData");
  if (!files) return false;
  const int slot = GameProgressData::VideoIndex();
  const std::filesystem::path look = files->Roots().data / LookName(slot);
  const std::filesystem::path fresh = look.string() + kNewMark;

  files->DeleteFolder(fresh);  // what an interrupted save left
  if (!princess || !princess->SaveDress(LookName(slot) + kNewMark)) {
    if (!princess) eng::LogError("Save Error");
    files->DeleteFolder(fresh);
    return false;
  }
  if (!CommitLook(*files, fresh, look)) {
    eng::LogError("Save Error");
    files->DeleteFolder(fresh);
    return false;
  }
  try {
    record.SaveXML(RecordName(slot));
  } catch (const std::exception& e) {
    eng::LogError(std::string("Save Error: ") + e.what());
    return false;
  }
  GameProgressData::MarkRecordingFilled(slot);
  const int next = (slot + 1) % GameProgressData::kVideoSlots;
  GameProgressData::SetVideoIndex(next);
  if (GameUtils::SaveTextureToPersistent(capture, RecordName(slot)))
    eng::LogInfo("Saved Successfully:" + files->Roots().data.string());
  eng::LogInfo("currentStored index : " + std::to_string(next - 1) + "next will be" + std::to_string(next));
  return true;
}

std::optional<SavedType> Load(RoleXML& record, UserControlAI* princess, int slot) {
  std::optional<SavedType> read = record.LoadXML(RecordName(slot));
  if (!read) {
    eng::LogError("No XML files");
    return std::nullopt;
  }
  if (eng::Files* files = FrameworkFiles("DirectorAuto.startDance"))
    RecoverLook(*files, files->Roots().data / LookName(slot));
  if (princess) princess->LoadDress(LookName(slot));
  return read;
}

}  // namespace dance_slot
