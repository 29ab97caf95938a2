#pragma once
// The file of an asset bundle: one JSON document (UTF-8) holding content files as they lie
// below a content folder, and optionally naming the bundle's main resource:
//   {"bundle": 1,
//    "main": "UI/Atlas/Shop.atlas.json",                  (optional: one of the files)
//    "files": [{"path": "UI/Atlas/Shop.atlas.json", "text": "{...}"},
//              {"path": "UI/Atlas/Shop.png", "base64": "iVBORw0..."}]}
// A file is "text" when its bytes are UTF-8, else "base64". Paths are resource file paths
// (relative, '/'-separated, no empty, "." or ".." parts), each listed once. content/README.md
// describes the format for authors; `tiara bundle` writes it.
//
// A bundle file comes from outside (downloads, the data folder): every rule above is checked,
// the document's size is capped, and a fault names the bundle and what is wrong.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

class BundleArchive {
 public:
  static constexpr int kFormatVersion = 1;
  // A bundle file longer than this is refused unread.
  static constexpr std::uintmax_t kMaxFileBytes = 256ull << 20;

  // Adds a file (its path must be a resource file path not yet held); false when it cannot.
  bool Add(std::string path, std::string bytes, std::string& error);
  // `file` must be one of the files; empty clears it.
  bool SetMain(std::string file, std::string& error);

  const std::string& Main() const { return main_; }
  bool Has(std::string_view file) const { return Find(file) != nullptr; }
  // The bytes of a file, or null.
  const std::string* Find(std::string_view file) const;
  // The paths of the files, in the bundle's order.
  std::vector<std::string> Paths() const;

  std::string ToJson() const;
  // None with `error` saying what is wrong (without the file's name; callers add it).
  static std::optional<BundleArchive> Parse(std::string_view document, std::string& error);
  // None with `error` naming the file.
  static std::optional<BundleArchive> ReadFile(const std::filesystem::path& file, std::string& error);
  // Every file below `folder` (hidden files and Markdown skipped, links not followed), in
  // path order. None with `error` naming the file at fault.
  static std::optional<BundleArchive> FromFolder(const std::filesystem::path& folder, std::string& error);

 private:
  std::vector<std::pair<std::string, std::string>> files_;  // path, bytes
  std::map<std::string, std::size_t, std::less<>> index_;   // path -> place in files_
  std::string main_;
};

}  // namespace eng
