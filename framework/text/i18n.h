#pragma once
// Short interface words by key in English or Chinese, from the text resource "words"; the
// language follows the distribution channel. Also picks a promoted game for the channel.
//
// "words" is read as lines (CR LF or LF): "key=English|||Chinese"; lines without "=" and
// lines that begin with "#" are skipped; "\n" in a text stands for a line break.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/data/setting_asset.h"

struct WordPair {
  std::string key;
  std::string en;
  std::string zh;
};

class I18N {
 public:
  // The promoted games by lower-cased key, in settings order.
  using PromoteGamesMap = std::vector<std::pair<std::string, VENKO::keyValuePair>>;

  // The key's text in the channel's language; empty text, with the error "No text for :" + key,
  // when the table has no such key.
  static std::string Get(std::string_view key);
  static bool isChinese();
  // The resource path of the interface font for the channel's language.
  static std::string Font(bool isBold);
  // Loads "words" into the table (a line that breaks the format is logged and skipped).
  static void AddDataToDic();
  // Filled from the settings asset on the first read that finds entries, then kept.
  static const PromoteGamesMap& mPromoteGamesDic();
  // A promoted game whose key contains the channel name (any letter case), chosen with the
  // run's random source; none when no key does.
  static std::optional<VENKO::keyValuePair> GetRandomPromoteGame();

  // The word table as loaded.
  static const std::map<std::string, WordPair, std::less<>>& mWordDic();
};
