/*
 * Stores a finished dance in a numbered slot and reads one back. Save gathers everything on the
 * calling thread into one SlotWrite, then queues WriteSlot for the worker and Finish for
 * afterwards; the two share that object, which carries the picture's error from one to the other.
 * Finish alone advances the slot index, so Save and Load both flush pending writes before they
 * touch a slot. The look is swapped in by two renames, and RecoverLook undoes a swap that stopped
 * halfway.
 */
#include "scenes/date/dance/dance_slot.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "characters/roles/role_model.h"
#include "engine/core/log.h"
#include "engine/platform/background_writes.h"
#include "engine/platform/files.h"
#include "engine/render/texture.h"
#include "framework/app/framework_runtime.h"
#include "framework/storage/game_progress_data.h"
#include "framework/storage/persistent_files.h"
#include "framework/utils/game_utils.h"
#include "scenes/date/dance/role_xml.h"
#include "scenes/date/dance/user_control_ai.h"

namespace dance_slot {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNewMark = ".new";
constexpr const char* kOldMark = ".old";

// Everything one save writes, made on the main thread and written by a worker.
struct SlotWrite {
  fs::path data;     // the persistent data folder
  fs::path look;     // "SavedDress<n>"
  fs::path record;   // "SavedVideo<n>.xml"
  fs::path picture;  // "SavedVideo<n>.png"
  eng::WriteSync sync = eng::WriteSync::Durable;  // the data folder's own
  RoleModel::RolePListFiles look_files;
  std::string record_text;
  std::optional<std::vector<std::uint8_t>> picture_bytes;
  // Filled by the worker.
  std::string picture_error;
};

// Appends to the whole path, so the result is a sibling: "SavedDress2" gives "SavedDress2.new".
// Staying in the same folder lets the look be swapped by renames alone.
fs::path Beside(const fs::path& path, const char* mark) { return path.string() + mark; }

[[noreturn]] void Fail(const fs::path& path, const std::string& why) {
  throw std::runtime_error("\"" + path.string() + "\": " + why);
}

// An empty text means success, which is how the results of the engine's write and sync calls are
// passed in.
void Check(const fs::path& path, const std::string& why) {
  if (!why.empty()) Fail(path, why);
}

void Check(const fs::path& path, const std::error_code& ec) {
  if (ec) Fail(path, ec.message());
}

// The size is taken first and the read must deliver exactly that many bytes, so a file that
// shrinks in between throws instead of giving a truncated copy.
std::vector<std::uint8_t> ReadAll(const fs::path& file) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(file, ec);
  Check(file, ec);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  std::ifstream in(file, std::ios::binary);
  if (!in) Fail(file, "cannot be opened");
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (static_cast<std::uintmax_t>(in.gcount()) != size) Fail(file, "cannot be read");
  return bytes;
}

// A view, not a copy: the string must outlive the write that uses it.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A look folder put aside by a save that was cut short between its two renames comes back.
void RecoverLook(const fs::path& look, std::error_code& ec) {
  const fs::path old = Beside(look, kOldMark);
  // Acts only when the look itself is missing. If both folders exist the swap got through, and the
  // old one is merely a leftover.
  if (!fs::exists(look, ec) && fs::exists(old, ec)) fs::rename(old, look, ec);
}

// The worker's part, in this order: the look into a temporary folder, that folder renamed
// into place, then the record, then the picture. Logs nothing; throws what failed.
void WriteSlot(SlotWrite& w) {
  std::error_code ec;
  const fs::path fresh = Beside(w.look, kNewMark), old = Beside(w.look, kOldMark);
  fs::remove_all(fresh, ec);  // what an interrupted save left
  Check(fresh, ec);
  fs::create_directory(fresh, ec);
  Check(fresh, ec);
  for (const auto& [source, name] : w.look_files.copies) Check(fresh / name, eng::WriteFileAtomically(fresh / name, ReadAll(source), w.sync));
  Check(fresh / RoleModel::kPlistName, eng::WriteFileAtomically(fresh / RoleModel::kPlistName, Bytes(w.look_files.plist), w.sync));

  // The old name must be free before the current look is moved there, because a folder cannot be
  // renamed onto one that has contents.
  fs::remove_all(old, ec);
  Check(old, ec);
  // A slot saved for the first time has no look to put aside.
  if (fs::exists(w.look, ec)) {
    fs::rename(w.look, old, ec);
    Check(w.look, ec);
  }
  fs::rename(fresh, w.look, ec);
  if (ec) {
    // The message is taken before RecoverLook reuses the error code and overwrites it.
    const std::string why = ec.message();
    RecoverLook(w.look, ec);
    fs::remove_all(fresh, ec);
    Fail(w.look, why);
  }
  // The renames are synced before the old look is deleted and the record written, so the order on
  // disk follows the order here.
  Check(w.data, eng::SyncFolderAs(w.data, w.sync));
  // The error is ignored: the new look is already in place, and the next save into this slot
  // removes leftovers first.
  fs::remove_all(old, ec);

  Check(w.record, eng::WriteFileAtomically(w.record, Bytes(w.record_text), w.sync));
  // A failed picture is kept as text rather than thrown, so the slot still counts as saved and
  // Finish reports the picture separately.
  if (w.picture_bytes) w.picture_error = eng::WriteFileAtomically(w.picture, *w.picture_bytes, w.sync);
}

// The main thread's part once the slot is on disk (or not).
void Finish(const SlotWrite& w, int slot, std::exception_ptr error) {
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      eng::LogError(std::string("Save Error: ") + e.what());
    }
    return;
  }
  GameProgressData::MarkRecordingFilled(slot);
  // The ring wraps: with four slots, 1 is followed by 2, and 3 by 0.
  const int next = (slot + 1) % GameProgressData::kVideoSlots;
  GameProgressData::SetVideoIndex(next);
  if (w.picture_bytes && w.picture_error.empty()) eng::LogInfo("Saved Successfully:" + w.data.string());
  if (!w.picture_error.empty()) eng::LogError("Cannot write \"" + w.picture.string() + "\": " + w.picture_error);
  eng::LogInfo("currentStored index : " + std::to_string(next - 1) + "next will be" + std::to_string(next));
}

}  // namespace

std::string RecordName(int slot) { return GameProgressData::VideoName() + std::to_string(slot); }
std::string LookName(int slot) { return GameProgressData::DressName() + std::to_string(slot); }

void FinishSaves() {
  if (auto* writes = FrameworkRuntime().GetServices().Find<eng::BackgroundWrites>()) writes->Flush();
}

bool Save(RoleXML& record, UserControlAI* princess, const eng::Texture2D* capture) {
  FinishSaves();
  eng::Files* files = FrameworkFiles("DirectorManual.saveData");
  if (!files) return false;
  // Read after the flush, since a pending Finish may still move this index.
  const int slot = GameProgressData::VideoIndex();
  auto w = std::make_shared<SlotWrite>();
  w->data = files->Roots().data;
  w->sync = files->DefaultSync();
  w->look = w->data / LookName(slot);
  w->record = w->data / (RecordName(slot) + ".xml");
  w->picture = w->data / (RecordName(slot) + ".png");
  // The temporary folders are checked along with the final names, so a refusal comes before
  // anything is queued.
  for (const fs::path& target : {w->look, Beside(w->look, kNewMark), Beside(w->look, kOldMark), w->record, w->picture})
    if (!files->MayWrite(target, "Save Error: cannot write")) return false;
  std::optional<RoleModel::RolePListFiles> look = princess ? princess->PlanDress() : std::nullopt;
  if (!look) {
    eng::LogError("Save Error");
    return false;
  }
  w->look_files = std::move(*look);
  eng::LogInfo(w->record.string());
  // Turned into text now, so later changes to the record cannot reach the worker.
  w->record_text = GameUtils::Serializer(record.savedType);
  if (capture) w->picture_bytes = capture->EncodeToPng(persistent_files::kSavedPictures);  // logs why not

  FrameworkRuntime().Service<eng::BackgroundWrites>().Queue(
      [w] { WriteSlot(*w); }, [w, slot](std::exception_ptr error) { Finish(*w, slot, error); });
  return true;
}

std::optional<SavedType> Load(RoleXML& record, UserControlAI* princess, int slot) {
  FinishSaves();
  std::optional<SavedType> read = record.LoadXML(RecordName(slot));
  if (!read) {
    eng::LogError("No XML files");
    return std::nullopt;
  }
  if (eng::Files* files = FrameworkFiles("DirectorAuto.startDance")) {
    std::error_code ec;
    // With the flush done, no worker is between its two renames, so a missing look really is an
    // interrupted swap. An error here is dropped and LoadDress then tries whatever is there.
    RecoverLook(files->Roots().data / LookName(slot), ec);
  }
  // The result is not checked: the record is returned even if the look fails to load.
  if (princess) princess->LoadDress(LookName(slot));
  return read;
}

}  // namespace dance_slot
