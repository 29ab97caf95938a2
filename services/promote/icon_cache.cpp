/*
 * Keeps downloaded icons on disk and their decoded textures in the runtime's store, both keyed by
 * address. InitDict restores the index from the preferences; Store writes a PNG and updates the
 * index in memory, which reaches the preferences only through SaveDict. LoadValid goes from
 * address to file to texture and decodes only when no current texture is held. Forget is the one
 * way a single texture is given up while the cache lives, so loaded_ and the store stay in step.
 */
#include "services/promote/icon_cache.h"

#include <nlohmann/json.hpp>

#include "engine/core/runtime.h"
#include "engine/platform/preferences.h"
#include "engine/render/texture.h"
#include "services/crypto/crypt_utils.h"
#include "services/promote/promote_g.h"
#include "services/promote/promote_log.h"
#include "services/promote/promote_runtime.h"

namespace MoreGame {
namespace {

std::string Folder() { return PromoteRuntime::DataPath() + "/" + IconCache::kFolder; }

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Only files this cache names itself are taken from a stored index.
bool IsOurFile(const std::string& url, const std::string& path) { return path == IconCache::FileFor(url); }

}  // namespace

IconCache::~IconCache() {
  // The textures live in the runtime's store, so without a runtime there is nothing to release
  // them from.
  eng::Runtime* rt = PromoteRuntime::Runtime();
  if (!rt) return;
  for (const auto& [url, entry] : loaded_) rt->Store().Release(entry.texture);
}

// Lowering the hash gives one spelling per address whatever case Md5 returns; InitDict compares
// stored paths with this result exactly.
std::string IconCache::FileFor(const std::string& url) { return Folder() + "/" + Lower(CryptUtils::Md5(url)) + ".png"; }

void IconCache::InitDict() {
  mCachedTextures.clear();
  eng::Preferences* prefs = PromoteRuntime::Preferences();
  eng::Files* files = PromoteRuntime::Files();
  if (!prefs || !files) return;
  const std::string text = prefs->GetString(CACHE_KEY, "");
  if (text.empty()) return;
  // Parsing with exceptions off turns malformed text into a discarded value, which is not an
  // object. The old line form therefore lands in ReadLegacyLines, and the SaveDict below replaces
  // it with JSON.
  const nlohmann::json index = nlohmann::json::parse(text, nullptr, false);
  if (index.is_object()) {
    for (const auto& [url, path] : index.items())
      if (path.is_string() && IsOurFile(url, path.get<std::string>()) && files->Exists(path.get<std::string>()))
        mCachedTextures[url] = path.get<std::string>();
  } else {
    ReadLegacyLines(text);
  }
  SaveDict();
}

void IconCache::ReadLegacyLines(const std::string& text) {
  // The old index named files by the address's last segment; those files are not ours to
  // trust, so only the addresses are kept, and only where a file of the new name exists.
  eng::Files* files = PromoteRuntime::Files();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // A last line without a newline ends at the text's end; start then becomes size + 1 and the
    // loop stops.
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const std::size_t bar = line.find('|');
    // Exactly one bar is accepted: "a|b" gives the address "a", while "a" and "a|b|c" are skipped.
    // The part after the bar is never used.
    if (bar == std::string::npos || line.find('|', bar + 1) != std::string::npos) continue;
    const std::string url = line.substr(0, bar);
    if (files->Exists(FileFor(url))) mCachedTextures[url] = FileFor(url);
  }
}

void IconCache::SaveDict() {
  eng::Preferences* prefs = PromoteRuntime::Preferences();
  if (!prefs) return;
  nlohmann::json index = nlohmann::json::object();
  for (const auto& [url, path] : mCachedTextures) index[url] = path;
  // Non-ASCII characters are escaped, and bytes that are not valid UTF-8 are replaced, since dump
  // would otherwise throw on such an address.
  prefs->SetString(CACHE_KEY, index.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace));
  prefs->Save();
}

const std::string* IconCache::Find(const std::string& url) const {
  auto it = mCachedTextures.find(url);
  return it == mCachedTextures.end() ? nullptr : &it->second;
}

void IconCache::Forget(const std::string& url) {
  auto it = loaded_.find(url);
  if (it == loaded_.end()) return;
  if (eng::Runtime* rt = PromoteRuntime::Runtime()) rt->Store().Release(it->second.texture);
  loaded_.erase(it);
}

// A texture is reused only if the file's write time equals the one noted at decoding and its id
// still resolves to a texture. In every other case the old one is released before the file is
// decoded again, so an address never holds two.
eng::Texture2D* IconCache::LoadValid(const std::string& url) {
  const std::string* path = Find(url);
  if (!path || !G::IsCacheValid(*path)) return nullptr;
  eng::Runtime& rt = *PromoteRuntime::Runtime();
  eng::Files& files = *PromoteRuntime::Files();
  const std::optional<eng::FileTime> written = files.LastWriteTime(*path);
  if (auto it = loaded_.find(url); it != loaded_.end() && written && it->second.written == *written)
    if (auto* texture = dynamic_cast<eng::Texture2D*>(rt.Store().Resolve(it->second.texture))) return texture;
  Forget(url);
  const std::optional<eng::Bytes> bytes = files.ReadAllBytes(*path);
  std::string error;
  std::unique_ptr<eng::Texture2D> texture =
      bytes ? eng::Texture2D::Decode(rt, *bytes, *path, error) : nullptr;
  if (!texture) {
    PromoteLog::LogError(*path + ": " + (bytes ? error : std::string("cannot be read")));
    return nullptr;
  }
  // The store takes ownership here; the cache keeps just the id and must release it through Forget
  // or the destructor.
  auto* stored = static_cast<eng::Texture2D*>(rt.Store().Insert(std::move(texture)));
  stored->SetName(std::to_string(stored->InstanceId()));
  loaded_[url] = {stored->Id(), written.value_or(eng::FileTime{})};
  return stored;
}

std::string IconCache::Store(const eng::Texture2D& texture, const std::string& url) {
  eng::Files* files = PromoteRuntime::Files();
  if (!files) return {};
  if (!files->FolderExists(Folder()) && !files->CreateFolder(Folder())) return {};
  const std::optional<std::vector<std::uint8_t>> png = texture.EncodeToPng();
  const std::string path = FileFor(url);
  if (!png || !files->WriteBytes(path, *png)) {
    PromoteLog::LogError("cannot write the icon of " + url + " to " + path);
    return {};
  }
  // The new picture has the same file name as the old one, so the texture decoded from the old
  // content is dropped and the next LoadValid reads the new file.
  Forget(url);
  mCachedTextures[url] = path;
  return path;
}

void IconCache::SetDownloading(const std::string& url, bool running) {
  if (running)
    mDownloading.insert(url);
  else
    mDownloading.erase(url);
}

}  // namespace MoreGame
