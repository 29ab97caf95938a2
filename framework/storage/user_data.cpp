/*
 * Moves values between DataValue and the preferences store as text, so a value written through
 * ToText is read back from its text form.
 */
#include "framework/storage/user_data.h"

#include "framework/storage/game_prefs.h"

DataValue UserData::GetValue(const std::string& key) const {
  return DataValue(GamePrefs().GetString(key, ""));
}

DataValue UserData::GetValue(const std::string& key, const DataValue& defaultValue) const {
  // HasKey separates a key stored as empty text, which is returned as such, from an absent key,
  // which gives the default.
  if (!GamePrefs().HasKey(key)) return defaultValue;
  return DataValue(GamePrefs().GetString(key, ""));
}

void UserData::SetValue(const std::string& key, const DataValue& value) {
  GamePrefs().SetString(key, value.ToText());
  GamePrefs().Save();
}

void UserData::Remove(const std::string& key) { GamePrefs().DeleteKey(key); }
void UserData::ClearAll() { GamePrefs().DeleteAll(); }
