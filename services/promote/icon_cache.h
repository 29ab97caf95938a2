#pragma once
// The icon cache of the cross-promotion manager: downloaded icons as PNG files in
// <data>/more_game/, and an index address -> file kept in the preference "more_game_texs".
//
// A file is named by the MD5 of the full address + ".png" (what is written is always PNG),
// never by a part of the address, so no address can name a file outside the folder or share
// another's file. The index is stored as one JSON object, so no character of an address can
// split or forge an entry; the old line form ("address|path\n" per entry) is read once and
// rewritten.
//
// Loaded textures belong to the cache: one per address, reused while its file is unchanged,
// released when the file is replaced or the cache goes. Callers must not release them.

#include <map>
#include <set>
#include <string>

#include "engine/core/entity.h"
#include "engine/platform/files.h"

namespace eng {
class Texture2D;
}

namespace MoreGame {

class IconCache {
 public:
  static constexpr const char* CACHE_KEY = "more_game_texs";
  static constexpr const char* kFolder = "more_game";

  IconCache() = default;
  ~IconCache();
  IconCache(const IconCache&) = delete;
  IconCache& operator=(const IconCache&) = delete;

  // Reads the index (entries whose file is missing are dropped) and stores it back.
  void InitDict();
  void SaveDict();

  // The file of a cached address, or none.
  const std::string* Find(const std::string& url) const;
  bool Empty() const { return mCachedTextures.empty(); }
  const std::map<std::string, std::string>& Entries() const { return mCachedTextures; }

  // The cached picture when the index knows the address and its file is valid (G::IsCacheValid);
  // none otherwise or when the file does not read (logged to the promotion log).
  eng::Texture2D* LoadValid(const std::string& url);

  // Writes the picture for the address and indexes it; the full path, or empty when the
  // write failed (logged).
  std::string Store(const eng::Texture2D& texture, const std::string& url);

  // <data>/more_game/<md5 of url>.png
  static std::string FileFor(const std::string& url);

  bool IsDownloading(const std::string& url) const { return mDownloading.contains(url); }
  void SetDownloading(const std::string& url, bool running);

 private:
  struct Loaded {
    eng::EntityId texture;
    eng::FileTime written;
  };
  void ReadLegacyLines(const std::string& text);
  void Forget(const std::string& url);

  std::map<std::string, std::string> mCachedTextures;
  std::set<std::string> mDownloading;
  std::map<std::string, Loaded> loaded_;
};

}  // namespace MoreGame
