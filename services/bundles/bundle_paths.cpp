/*
 * Turns manifest keys into file paths and address parts, and writes bundle files. PersistentPathOf
 * needs a current run with a file service, while the other two functions work without one.
 */
#include "services/bundles/bundle_paths.h"

#include <span>

#include "engine/core/check.h"
#include "engine/core/runtime.h"
#include "engine/platform/files.h"

std::optional<std::string> PersistentPathOf(std::string_view key) {
  eng::Runtime* rt = eng::Runtime::Current();
  eng::Files* files = rt ? rt->GetServices().Find<eng::Files>() : nullptr;
  if (!eng::Check(files != nullptr, "AssetsBundleUpdater: the run has no file service")) return std::nullopt;
  const std::filesystem::path& data = files->Roots().data;
  const std::optional<std::filesystem::path> path = eng::SafeJoin(data, key);
  if (!path) return std::nullopt;  // logged
  // The join is held to the data folder, and this second test narrows it to the bundle root:
  // "Other/a.assetbundle" lies below the data folder and is still refused.
  if (!eng::Check(eng::IsInsideFolder(data / "AssetsBundle", *path),
                  "AssetsBundleUpdater: \"" + std::string(key) + "\" lies outside the bundle folder"))
    return std::nullopt;
  return path->string();
}

bool WriteBundleFile(const std::string& path, std::string_view bytes) {
  eng::Files files;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!files.FolderExists(folder) && !files.CreateFolder(folder)) return false;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  return files.WriteBytes(path, std::span(data, bytes.size()));
}

std::string PercentEncodePath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : path) {
    // Taken as unsigned, since a byte above 127 could be negative as char and index before kHex. A
    // space, 0x20, becomes "%20", and 0xE6 becomes "%E6".
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~' || c == '/') {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}
