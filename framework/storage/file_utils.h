#pragma once
// File helpers of YxUtils: numbered file names, the app's folders, whole-text reads (local or
// through a URL, as the packaged assets are on a device), property lists, readers of nested
// dictionaries and a recursive file lister.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/data/plist_values.h"

enum class YxTextEncoding {
  UTF8,   // a UTF-8 byte-order mark is dropped
  ASCII,  // every byte outside 7-bit ASCII reads "?"
};

namespace YxUtilsFiles {
// path + no in decimal, zero-padded to at least minDigits digits + suffix.
std::string CreateFileName(std::string_view path, int no, std::string_view suffix = "", int minDigits = 3);
// CreateFileName for startNo, startNo + 1, ... up to and including count.
std::vector<std::string> CreateFileList(std::string_view path, int count, std::string_view suffix = "",
                                        int startNo = 1, int minDigits = 3);

// The persistent data folder + "/" + folder, created when missing. Empty text (error logged)
// when the run has no file service or the folder cannot be made.
std::string GetWritableFolderPath(std::string_view folder = "");
std::string GetCachesFolderPath(std::string_view folder = "");
// The native layer's temporary folder (action 40), as it answers.
std::optional<std::string> GetTemporaryFolderPath();

// The whole text of a local file, or of an address holding "://" read with a real-time limit
// of 10 s. Empty text, with an error naming the path, when it cannot be read.
std::string ReadFileAllText(std::string_view fullPath);
std::string ReadFileAllText(std::string_view fullPath, YxTextEncoding encoding);
// A file of the packaged assets, by its path inside them.
std::string ReadStreamingAssetsFileAllText(std::string_view path);
// A property-list file of the packaged assets whose root is a dictionary (resp. an array);
// none, with an error, when it is not.
std::optional<PlistValue> ReadStreamingAssetsPlist(std::string_view path);
std::optional<PlistValue> ReadStreamingAssetsPlistArray(std::string_view path);

// Walks nested dictionaries key by key; nullptr as soon as a key is missing or the value
// walked into is not a dictionary; `o` itself for no keys.
const PlistValue* ReadDictObjectByKeys(const PlistValue& o, const std::vector<std::string>& keys);
// The walked value when it is a text; none otherwise.
std::optional<std::string> ReadDictStringByKeys(const PlistValue& o, const std::vector<std::string>& keys);
// The walked value when it is a number (resp. a whole number in range); 0, with an error
// naming the keys, otherwise.
float ReadDictFloatByKeys(const PlistValue& o, const std::vector<std::string>& keys);
int ReadDictIntByKeys(const PlistValue& o, const std::vector<std::string>& keys);

// Every file below rootDir (files of a folder before its sub-folders, each in name order),
// without ".meta" files unless needMeta, skipping folders whose path ends with an entry of
// excludeDir. The list is shared: the next call clears and refills it.
const std::vector<std::string>& QueryAllFilePaths(std::string_view rootDir, bool needMeta,
                                                  const std::vector<std::string>& excludeDir = {});
void RecursionDirToFilePaths(std::string_view rootDir, bool needMeta,
                             const std::vector<std::string>& excludeDir = {});
// True when dir ends with none of the entries of excludeDir.
bool IsDirTestPassed(std::string_view dir, const std::vector<std::string>& excludeDir);

extern std::vector<std::string> s_filePaths;
}  // namespace YxUtilsFiles
