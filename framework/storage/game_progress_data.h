#pragma once
// GameProgressData: the game's saved progress over the preferences store. It caches
// nothing: every call reads or writes the store when it is made.

#include <string>
#include <string_view>

#include "framework/app/singleton.h"

class GameProgressData : public Singleton<GameProgressData> {
 public:
  static constexpr std::string_view s_datakey_select_role_key = "[select_role_key]";

  // Kept in memory only; back to 10, 0 and -1 at each start of the process.
  inline static int SceneIndex = 10;  // the page of the last play scene that loaded (Main)
  inline static int GameLevel = 0;    // loaded scenes other than TitleCg and Main
  static int CurrentVideoIndex() { return currentVideoIndex; }
  static void SetCurrentVideoIndex(int index) { currentVideoIndex = index; }
  // A new process (in tests: a relaunch) starts the in-memory counters again.
  static void ResetProcessState();

  int GetCollectHeart() const;
  // Adds to the collected hearts, capped at 3; false (nothing written) below 0.
  bool ChangeCollectHeart(int changeValue);
  void SaveCollectHeart(int value);
  int GetRewardHeart() const;
  bool ChangeRewardHeart(int changeValue);  // as above, capped only by the int range
  void SaveRewardHeart(int value);

  std::string GetSelectRoleKey() const;
  void SaveSelectRoleKey(const std::string& value);
  std::string SelectRoleKey() const { return GetSelectRoleKey(); }
  void SetSelectRoleKey(const std::string& value) { SaveSelectRoleKey(value); }

  std::string ConnectDressKey(const std::string& roleKey, const std::string& dressType) const;
  std::string QueryDress(const std::string& roleKey, const std::string& dressType) const;
  void SetDress(const std::string& roleKey, const std::string& dressType, const std::string& dressKey);
  void ClearDress(const std::string& roleKey, const std::string& dressType);
  std::string ConnectHandsKey(const std::string& roleKey, const std::string& handsType) const;
  std::string QueryHands(const std::string& roleKey, const std::string& handsType) const;
  void SetHands(const std::string& roleKey, const std::string& handsType, const std::string& value);
  void ClearHands(const std::string& roleKey, const std::string& handsType);

  static int FirstTime();
  static void SetFirstTime(int value);
  bool HasEditorModeGuideDone() const;
  void EditorModeGuideDone();
  bool IsNewDress(const std::string& dressKey) const;
  void SetIsNewDress(const std::string& dressKey, bool isNew);

  // File and key stems.
  std::string PhotoName() const { return "SavedPhoto"; }
  static std::string VideoName() { return "SavedVideo"; }
  static std::string DressName() { return "SavedDress"; }
  static std::string PhotoData() { return "Data"; }

  static constexpr int kPhotoSlots = 8;
  static constexpr int kVideoSlots = 4;
  // The next photo (0..7) and dance-recording (0..3) slots. Saved at once, so a crash
  // cannot rewind a ring and let the next save overwrite a picture or a recording. A stored
  // value outside its ring (an edited or damaged store) reads wrapped into it, with a warning.
  static int PhotoIndex();
  static void SetPhotoIndex(int slot);
  static int VideoIndex();
  static void SetVideoIndex(int slot);
  // Marks a dance-recording slot as filled ("Data" + slot = 1), saved at once.
  static void MarkRecordingFilled(int slot);

 private:
  inline static int currentVideoIndex = -1;
};
