/*
 * Reads and writes the player's progress in the preferences store: hearts, role, dress, hands,
 * one-time flags and ring slots. Setters go through small helpers that write and then call Save
 * before returning; ClearHands alone leaves its deletion to a later save. Heart changes and ring
 * slots are checked against their ranges as they are read, so a bad stored number is bounded at
 * use rather than at start-up.
 */
#include "framework/storage/game_progress_data.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "framework/storage/game_prefs.h"
#include "framework/storage/pref_keys.h"

namespace {
// Every write of progress is saved at once (see the header on the slot rings).
void SaveInt(std::string_view key, int value) {
  GamePrefs().SetInt(key, value);
  GamePrefs().Save();
}
void SaveText(std::string_view key, const std::string& value) {
  GamePrefs().SetString(key, value);
  GamePrefs().Save();
}
void DeleteAndSave(std::string_view key) {
  GamePrefs().DeleteKey(key);
  GamePrefs().Save();
}
// A heart count changed within [0, cap]. The sum is taken wide, so counts near the int
// limit cannot wrap; a stored count outside the range (a damaged or edited store) counts
// as the nearest bound. False, with nothing written, when the result would be below 0.
bool ChangeCount(std::string_view key, int changeValue, int cap) {
  // With cap 3, a stored 7 counts as 3, so a change of -1 writes 2, while a change of +5 makes 8
  // and is written as 3.
  const std::int64_t stored = std::clamp(GamePrefs().GetInt(key, 0), 0, cap);
  const std::int64_t next = stored + changeValue;
  // With 2 stored, a change of -3 gives -1 and is refused, so a caller can test and spend in one
  // call. Reaching the cap is no refusal: the surplus is dropped and the answer is still true.
  if (next < 0) return false;
  SaveInt(key, static_cast<int>(std::min<std::int64_t>(next, cap)));
  return true;
}
}  // namespace

// These values repeat the initialisers in the header; change both together, or a simulated
// relaunch starts differently from a real one.
void GameProgressData::ResetProcessState() {
  SceneIndex = 10;
  GameLevel = 0;
  currentVideoIndex = -1;
}

int GameProgressData::GetCollectHeart() const { return GamePrefs().GetInt(pref_keys::kCollectHeart, 0); }

bool GameProgressData::ChangeCollectHeart(int changeValue) {
  return ChangeCount(pref_keys::kCollectHeart, changeValue, pref_keys::kMaxCollectHeart);
}

// Stores the number as given, without the 0..3 bound; the next ChangeCollectHeart clamps what it
// finds.
void GameProgressData::SaveCollectHeart(int value) { SaveInt(pref_keys::kCollectHeart, value); }

int GameProgressData::GetRewardHeart() const { return GamePrefs().GetInt(pref_keys::kRewardHeart, 0); }

bool GameProgressData::ChangeRewardHeart(int changeValue) {
  // At 2147483647 a further +1 is summed in 64 bits as 2147483648 and cut back to 2147483647.
  return ChangeCount(pref_keys::kRewardHeart, changeValue, std::numeric_limits<int>::max());
}

void GameProgressData::SaveRewardHeart(int value) { SaveInt(pref_keys::kRewardHeart, value); }

std::string GameProgressData::GetSelectRoleKey() const {
  return GamePrefs().GetString(pref_keys::kSelectRoleKey, pref_keys::kDefaultRole);
}

void GameProgressData::SaveSelectRoleKey(const std::string& value) { SaveText(pref_keys::kSelectRoleKey, value); }

// The dress methods share this builder, so QueryDress finds what SetDress wrote: role "1001" and
// type "Hair" give "[Role1001_DressHair]".
std::string GameProgressData::ConnectDressKey(const std::string& roleKey, const std::string& dressType) const {
  return pref_keys::DressKey(roleKey, dressType);
}

std::string GameProgressData::QueryDress(const std::string& roleKey, const std::string& dressType) const {
  return GamePrefs().GetString(ConnectDressKey(roleKey, dressType));
}

void GameProgressData::SetDress(const std::string& roleKey, const std::string& dressType,
                                const std::string& dressKey) {
  SaveText(ConnectDressKey(roleKey, dressType), dressKey);
}

void GameProgressData::ClearDress(const std::string& roleKey, const std::string& dressType) {
  DeleteAndSave(ConnectDressKey(roleKey, dressType));
}

std::string GameProgressData::ConnectHandsKey(const std::string& roleKey, const std::string& handsType) const {
  return pref_keys::HandsKey(roleKey, handsType);
}

std::string GameProgressData::QueryHands(const std::string& roleKey, const std::string& handsType) const {
  return GamePrefs().GetString(ConnectHandsKey(roleKey, handsType));
}

void GameProgressData::SetHands(const std::string& roleKey, const std::string& handsType, const std::string& value) {
  SaveText(ConnectHandsKey(roleKey, handsType), value);
}

void GameProgressData::ClearHands(const std::string& roleKey, const std::string& handsType) {
  GamePrefs().DeleteKey(ConnectHandsKey(roleKey, handsType));  // committed by the next save
}

// An absent key reads 1, so a fresh store counts as the first time until another value is written.
int GameProgressData::FirstTime() { return GamePrefs().GetInt(pref_keys::kFirstTime, 1); }
void GameProgressData::SetFirstTime(int value) { SaveInt(pref_keys::kFirstTime, value); }

bool GameProgressData::HasEditorModeGuideDone() const {
  return GamePrefs().GetInt(pref_keys::kEditorModeGuideDone, 0) == 1;
}
void GameProgressData::EditorModeGuideDone() { SaveInt(pref_keys::kEditorModeGuideDone, 1); }

bool GameProgressData::IsNewDress(const std::string& dressKey) const {
  // An item with no entry counts as new, and so does any stored value other than 0.
  return GamePrefs().GetInt(std::string(pref_keys::kIsNewDressPrefix) + dressKey, 1) != 0;
}
void GameProgressData::SetIsNewDress(const std::string& dressKey, bool isNew) {
  SaveInt(std::string(pref_keys::kIsNewDressPrefix) + dressKey, isNew ? 1 : 0);
}

namespace {

// Only the value returned is wrapped; the store keeps the odd number, so the warning comes back at
// each read until a setter replaces it. The slot count is a divisor here and must be above 0.
int RingSlot(std::string_view key, int slots) {
  const int stored = GamePrefs().GetInt(key, 0);
  if (stored >= 0 && stored < slots) return stored;
  // In C++ the remainder keeps the sign of the stored number, hence the added slots and the second
  // remainder. With 8 slots, -3 stays -3, becomes 5 and reads as 5; 10 becomes 2, then 10, then 2.
  const int slot = ((stored % slots) + slots) % slots;
  eng::LogWarning("The stored " + std::string(key) + " " + std::to_string(stored) + " lies outside 0.." +
                  std::to_string(slots - 1) + "; it reads as " + std::to_string(slot));
  return slot;
}

}  // namespace

int GameProgressData::PhotoIndex() { return RingSlot(pref_keys::kSavedPhoto, kPhotoSlots); }
// Takes the slot as given; stepping and wrapping are the caller's work. An 8 stored here would
// read back as 0 with a warning.
void GameProgressData::SetPhotoIndex(int slot) { SaveInt(pref_keys::kSavedPhoto, slot); }
int GameProgressData::VideoIndex() { return RingSlot(pref_keys::kSavedVideo, kVideoSlots); }
void GameProgressData::SetVideoIndex(int slot) { SaveInt(pref_keys::kSavedVideo, slot); }
void GameProgressData::MarkRecordingFilled(int slot) {
  SaveInt(std::string(pref_keys::kRecordingFilledPrefix) + std::to_string(slot), 1);
}
