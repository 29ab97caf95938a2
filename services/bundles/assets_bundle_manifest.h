#pragma once
// AssetsBundleManifest: the asset bundles a copy of the game should hold, by relative path,
// each with its size and the MD5 digest of the bundle as stored in the data folder. Its file
// ("AssetsBundle/Manifest.json") is a JSON array of {"path", "size", "hash"}, the size a
// decimal text (a JSON number is read as well).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class AssetsBundleManifest {
 public:
  struct BundleInfo {
    BundleInfo(std::string hash, std::int64_t size) : hash(std::move(hash)), size(size) {}
    std::string hash;  // 32 upper-case hexadecimal digits
    std::int64_t size = 0;
    bool operator==(const BundleInfo&) const = default;
  };
  using Entries = std::vector<std::pair<std::string, BundleInfo>>;

  AssetsBundleManifest() = default;

  // Replaces the content with the entries of the JSON text. Throws std::invalid_argument
  // naming the element at fault (text that is not JSON, no array, a missing member, a size
  // that is no 64-bit integer, a path listed twice); the entries read before it stay.
  void Serialize(std::string_view json);
  // [{"path":"...","size":"42","hash":"..."},...] without white space; [] when empty.
  std::string ToJson() const;

  // The entries by relative path, in the order read.
  const Entries& ResHashValues() const { return mResHashValues; }
  const BundleInfo* Find(std::string_view path) const;
  // False (nothing added) when the path is already listed.
  bool Add(std::string path, BundleInfo info);

 private:
  Entries mResHashValues;
  std::map<std::string, std::size_t, std::less<>> mIndex;  // path -> place in mResHashValues
};
