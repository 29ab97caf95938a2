#pragma once
// UserData: text access to any key of the preferences store through DataValue.

#include <string>

#include "framework/app/singleton.h"
#include "framework/data/data_value.h"

class UserData : public Singleton<UserData> {
 public:
  DataValue GetValue(const std::string& key) const;  // empty text when absent
  DataValue GetValue(const std::string& key, const DataValue& defaultValue) const;
  void SetValue(const std::string& key, const DataValue& value);  // saves
  void Remove(const std::string& key);                             // no save
  void ClearAll();  // every key of the store, progress included; no save
};
