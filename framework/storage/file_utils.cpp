/*
 * Reads text and property lists, builds numbered file names and lists folders. Text reads end in
 * ReadFileAllText, which takes a URL or a path and decodes the bytes; the packaged readers put the
 * packaged root in front and the list readers parse the result. Failures come back as empty
 * strings, empty optionals, null or zero, so callers must allow for those values. The folder
 * listing collects its results in one shared static list.
 */
#include "framework/storage/file_utils.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "engine/platform/files.h"
#include "engine/platform/http_client.h"
#include "engine/platform/http_url_read.h"
#include "framework/app/framework_runtime.h"
#include "framework/native/native_action_codes.h"
#include "framework/native/native_bridge.h"

// QueryAllFilePaths returns a reference to this list, so the next query overwrites what an earlier
// caller still holds. Copy it to keep it.
std::vector<std::string> YxUtilsFiles::s_filePaths;

namespace {

constexpr double kUrlReadLimitSeconds = 10.0;

std::string Decode(std::string bytes, YxTextEncoding encoding) {
  if (encoding == YxTextEncoding::ASCII) {
    for (char& c : bytes)
      if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    return bytes;
  }
  constexpr std::string_view kBom = "\xEF\xBB\xBF";
  if (std::string_view(bytes).starts_with(kBom)) bytes.erase(0, kBom.size());
  return bytes;
}

// Builds the key path for log messages: the keys a and b read as "a/b", quotes included.
std::string KeysText(const std::vector<std::string>& keys) {
  std::string text;
  for (const std::string& key : keys) text += (text.empty() ? "" : "/") + key;
  return "\"" + text + "\"";
}

// Refuses a list whose root has the wrong kind, so a caller that gets a value can rely on a
// dictionary or an array as it asked.
std::optional<PlistValue> ReadPackagedPlist(std::string_view path, bool want_dictionary) {
  const std::string text = YxUtilsFiles::ReadStreamingAssetsFileAllText(path);
  if (text.empty()) return std::nullopt;  // already logged, or an empty file that holds nothing
  std::string error;
  std::optional<PlistValue> value = ParsePlist(text, &error);
  if (!eng::Check(value.has_value(), "YxUtils: the property list " + std::string(path) + " cannot be read: " + error))
    return std::nullopt;
  const bool fits = want_dictionary ? value->is_object() : value->is_array();
  if (!eng::Check(fits, "YxUtils: the property list " + std::string(path) + " has no " +
                            (want_dictionary ? "dictionary" : "array") + " at its root"))
    return std::nullopt;
  return value;
}

}  // namespace

// The sign does not count towards minDigits: -7 with 3 digits gives "-007". Longer numbers are not
// cut.
std::string YxUtilsFiles::CreateFileName(std::string_view path, int no, std::string_view suffix, int minDigits) {
  // Widened before negating, because the lowest int has no positive counterpart in int.
  std::string digits = std::to_string(no < 0 ? -static_cast<long long>(no) : no);
  if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
  return std::string(path) + (no < 0 ? "-" : "") + digits + std::string(suffix);
}

// The count is the last number, included, and not the length of the list: startNo 3 with count 5
// gives the names 3, 4 and 5. A start above the count gives an empty list.
std::vector<std::string> YxUtilsFiles::CreateFileList(std::string_view path, int count, std::string_view suffix,
                                                      int startNo, int minDigits) {
  std::vector<std::string> names;
  // The wider counter can pass the highest int, so the loop still ends when count is that value.
  for (long long no = startNo; no <= count; ++no)
    names.push_back(CreateFileName(path, static_cast<int>(no), suffix, minDigits));
  return names;
}

// Creates the folder when it is missing. An empty result means there is no file service or the
// folder could not be made, so test for it before appending a file name.
std::string YxUtilsFiles::GetWritableFolderPath(std::string_view folder) {
  eng::Files* files = FrameworkFiles("YxUtils.GetWritableFolderPath");
  if (!files) return {};
  const std::string path = files->Roots().data.string() + "/" + std::string(folder);
  if (!files->FolderExists(path) && !files->CreateFolder(path)) return {};
  return path;
}

std::string YxUtilsFiles::GetCachesFolderPath(std::string_view folder) { return GetWritableFolderPath(folder); }

std::optional<std::string> YxUtilsFiles::GetTemporaryFolderPath() {
  return YxUtilsBridge::CallAction_Retstr(YxUtilsActionCodes::ACTION_RETSTR_TEMPORARY_PATH, "");
}

std::string YxUtilsFiles::ReadFileAllText(std::string_view fullPath) {
  return ReadFileAllText(fullPath, YxTextEncoding::UTF8);
}

std::string YxUtilsFiles::ReadFileAllText(std::string_view fullPath, YxTextEncoding encoding) {
  if (eng::IsUrl(fullPath)) {
    // A failed or late read is logged: to the caller it looks the same as an empty file.
    eng::UrlReadResult read =
        eng::ReadUrlBlocking(FrameworkRuntime().Service<eng::HttpClient>(), fullPath, kUrlReadLimitSeconds);
    if (!eng::Check(read.ok, "YxUtils.ReadFileAllText: " + read.error)) return {};
    return Decode(std::move(read.bytes), encoding);
  }
  eng::Files plain;
  if (!plain.Exists(fullPath)) {
    eng::LogError("File not exist at: " + std::string(fullPath));
    return {};
  }
  std::optional<eng::Bytes> bytes = plain.ReadAllBytes(fullPath);
  if (!bytes) return {};  // the file service logged why
  return Decode(std::string(bytes->begin(), bytes->end()), encoding);
}

std::string YxUtilsFiles::ReadStreamingAssetsFileAllText(std::string_view path) {
  eng::Files* files = FrameworkFiles("YxUtils.ReadStreamingAssetsFileAllText");
  if (!files) return {};
  // Going through ReadFileAllText means that a packaged root given as a URL is read as well as a
  // plain folder.
  return ReadFileAllText(eng::JoinPath(files->Roots().packaged_assets, path));
}

std::optional<PlistValue> YxUtilsFiles::ReadStreamingAssetsPlist(std::string_view path) {
  return ReadPackagedPlist(path, true);
}

std::optional<PlistValue> YxUtilsFiles::ReadStreamingAssetsPlistArray(std::string_view path) {
  return ReadPackagedPlist(path, false);
}

// Walks down one dictionary for each key and returns a pointer into o, valid only while o lives
// unchanged. No keys gives o itself; a missing key or a step into something that is not a
// dictionary gives null.
const PlistValue* YxUtilsFiles::ReadDictObjectByKeys(const PlistValue& o, const std::vector<std::string>& keys) {
  const PlistValue* current = &o;
  for (const std::string& key : keys) {
    if (!current->is_object()) return nullptr;
    const auto it = current->find(key);
    if (it == current->end()) return nullptr;
    current = &*it;
  }
  return current;
}

std::optional<std::string> YxUtilsFiles::ReadDictStringByKeys(const PlistValue& o,
                                                              const std::vector<std::string>& keys) {
  const PlistValue* value = ReadDictObjectByKeys(o, keys);
  // Unlike the number readers below, a missing or differently typed value is not logged here.
  if (!value || !value->is_string()) return std::nullopt;
  return value->get<std::string>();
}

float YxUtilsFiles::ReadDictFloatByKeys(const PlistValue& o, const std::vector<std::string>& keys) {
  const PlistValue* value = ReadDictObjectByKeys(o, keys);
  if (!eng::Check(value && value->is_number(), "YxUtils.ReadDictFloatByKeys: no number at " + KeysText(keys)))
    return 0.0f;
  return value->get<float>();
}

// A returned 0 may be a stored zero or a failure; only the log tells them apart.
int YxUtilsFiles::ReadDictIntByKeys(const PlistValue& o, const std::vector<std::string>& keys) {
  const PlistValue* value = ReadDictObjectByKeys(o, keys);
  const bool whole = value && value->is_number_integer();
  if (!eng::Check(whole, "YxUtils.ReadDictIntByKeys: no whole number at " + KeysText(keys))) return 0;
  // An unsigned value above the signed 64-bit range is capped first. A plain cast would turn 2^64
  // - 1 into -1, which would pass the range test below; capped, it is refused.
  const std::int64_t number = value->is_number_unsigned()
                                  ? static_cast<std::int64_t>(std::min<std::uint64_t>(value->get<std::uint64_t>(), INT64_MAX))
                                  : value->get<std::int64_t>();
  if (!eng::Check(number >= INT32_MIN && number <= INT32_MAX,
                  "YxUtils.ReadDictIntByKeys: the number at " + KeysText(keys) + " is out of range"))
    return 0;
  return static_cast<int>(number);
}

const std::vector<std::string>& YxUtilsFiles::QueryAllFilePaths(std::string_view rootDir, bool needMeta,
                                                                const std::vector<std::string>& excludeDir) {
  s_filePaths.clear();
  RecursionDirToFilePaths(rootDir, needMeta, excludeDir);
  return s_filePaths;
}

// Appends a folder's own files before those of its subfolders. The exclusion test comes first, so
// an excluded folder is skipped with everything beneath it, and the starting folder is tested too.
void YxUtilsFiles::RecursionDirToFilePaths(std::string_view rootDir, bool needMeta,
                                           const std::vector<std::string>& excludeDir) {
  const eng::Files files;
  if (!files.FolderExists(rootDir) || !IsDirTestPassed(rootDir, excludeDir)) return;
  constexpr std::string_view kMeta = ".meta";
  for (const std::filesystem::path& file : files.ListFiles(rootDir)) {
    const std::string path = file.string();
    if (!needMeta) {
      if (std::string_view(path).ends_with(kMeta)) continue;
    } else {
      std::string without = path;
      // Takes out every ".meta" to find what the marker belongs to: for "art.meta" it tests "art",
      // and skips the file if that is a folder. Ordinary files and the markers of files are kept.
      for (std::size_t at; (at = without.find(kMeta)) != std::string::npos;) without.erase(at, kMeta.size());
      if (files.FolderExists(without)) continue;  // the marker file of a folder
    }
    s_filePaths.push_back(path);
  }
  for (const std::filesystem::path& folder : files.ListFolders(rootDir)) {
    // A link to a folder may lead back up the tree; the lister would never end.
    std::error_code ec;
    if (std::filesystem::is_symlink(folder, ec)) continue;
    RecursionDirToFilePaths(folder.string(), needMeta, excludeDir);
  }
}

// Compares the end of the path text, not whole folder names: the entry "temp" excludes "a/temp"
// and also "a/mytemp".
bool YxUtilsFiles::IsDirTestPassed(std::string_view dir, const std::vector<std::string>& excludeDir) {
  for (const std::string& entry : excludeDir)
    if (dir.ends_with(entry)) return false;
  return true;
}
