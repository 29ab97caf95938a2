/*
 * A bundle is held in memory as a list of files plus an index from path to list position, and
 * converted to and from one JSON document. Parse and FromFolder both fill an archive through Add,
 * so the path and duplicate rules hold whichever way it is made. Failures return an empty result
 * and a message in `error`, which outer steps prefix with the place or file concerned. The main
 * file can be named only after it has been added.
 */
#include "engine/res/bundle_archive.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <system_error>

#include "engine/core/utf8.h"
#include "engine/platform/crypto.h"
#include "engine/res/resources.h"

namespace eng {
namespace {

// Decodes the bytes and encodes them again; they count as text only if the result is identical.
// The check matters because the JSON library's dump() throws on strings that are not valid UTF-8.
bool IsUtf8(std::string_view bytes) {
  std::string again;
  again.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) AppendUtf8(again, NextCodePoint(bytes, i));
  return again == bytes;
}

// A dot at the start of any component hides the whole path, so ".git/config" is skipped. The path
// is taken relative to the bundled folder, so dotted folders above it do not count.
bool Skipped(const std::filesystem::path& relative) {
  for (const auto& part : relative)
    if (part.string().starts_with(".")) return true;
  return relative.extension() == ".md";
}

}  // namespace

bool BundleArchive::Add(std::string path, std::string bytes, std::string& error) {
  if (!Resources::IsResourcePath(path)) return error = "\"" + path + "\" is not a resource file path", false;
  if (Has(path)) return error = "\"" + path + "\" is listed twice", false;
  // The size before the append is the position the new file will take: 0 for the first. The path
  // is copied here because the next line moves it away.
  index_.emplace(path, files_.size());
  files_.emplace_back(std::move(path), std::move(bytes));
  return true;
}

bool BundleArchive::SetMain(std::string file, std::string& error) {
  // An empty name is allowed and means no main file.
  if (!file.empty() && !Has(file)) return error = "the main file \"" + file + "\" is not in the bundle", false;
  main_ = std::move(file);
  return true;
}

const std::string* BundleArchive::Find(std::string_view file) const {
  const auto it = index_.find(file);
  return it == index_.end() ? nullptr : &files_[it->second].second;
}

std::vector<std::string> BundleArchive::Paths() const {
  std::vector<std::string> paths;
  for (const auto& entry : files_) paths.push_back(entry.first);
  return paths;
}

std::string BundleArchive::ToJson() const {
  nlohmann::json files = nlohmann::json::array();
  for (const auto& [path, bytes] : files_) {
    // Text is stored readable and other bytes as Base64, so Parse gives back the same bytes either
    // way.
    if (IsUtf8(bytes))
      files.push_back({{"path", path}, {"text", bytes}});
    else
      files.push_back({{"path", path}, {"base64", EncodeBase64(bytes)}});
  }
  nlohmann::json doc = {{"bundle", kFormatVersion}};
  if (!main_.empty()) doc["main"] = main_;
  doc["files"] = std::move(files);
  return doc.dump();
}

std::optional<BundleArchive> BundleArchive::Parse(std::string_view document, std::string& error) {
  // With exceptions turned off, a syntax error gives a discarded value, which the next line tests.
  nlohmann::json doc = nlohmann::json::parse(document, nullptr, false);
  if (doc.is_discarded()) return error = "is not JSON", std::nullopt;
  if (!doc.is_object()) return error = "is not a JSON object", std::nullopt;
  for (const auto& [key, value] : doc.items())
    if (key != "bundle" && key != "main" && key != "files") return error = "has an unknown member \"" + key + "\"", std::nullopt;
  const auto version = doc.find("bundle");
  // The integer test is needed as well as the comparison, because the JSON library compares
  // numbers by value and would let an equal floating-point number through.
  if (version == doc.end() || !version->is_number_integer() || *version != kFormatVersion)
    return error = "is not a bundle of format " + std::to_string(kFormatVersion) + " (\"bundle\")", std::nullopt;
  const auto files = doc.find("files");
  if (files == doc.end() || !files->is_array()) return error = "has no \"files\" array", std::nullopt;
  BundleArchive archive;
  for (std::size_t i = 0; i < files->size(); ++i) {
    const nlohmann::json& entry = (*files)[i];
    const std::string at = "files/" + std::to_string(i);
    if (!entry.is_object()) return error = at + " is not an object", std::nullopt;
    const auto path = entry.find("path");
    const auto text = entry.find("text");
    const auto base64 = entry.find("base64");
    if (path == entry.end() || !path->is_string()) return error = at + " has no \"path\" text", std::nullopt;
    // Since "path" is known to be there, two members leave room for exactly one more. An entry
    // with both "text" and "base64" has three and fails the first test; one with "path" and an
    // unknown member has neither and fails the second.
    if (entry.size() != 2 || (text == entry.end()) == (base64 == entry.end()))
      return error = at + " needs \"path\" and one of \"text\" or \"base64\"", std::nullopt;
    std::string bytes;
    if (text != entry.end()) {
      if (!text->is_string()) return error = at + "/text is not a text", std::nullopt;
      bytes = text->get<std::string>();
    } else {
      std::optional<std::string> decoded = base64->is_string() ? DecodeBase64(base64->get_ref<const std::string&>())
                                                                : std::nullopt;
      if (!decoded) return error = at + "/base64 is not Base64", std::nullopt;
      bytes = std::move(*decoded);
    }
    // Add's message gets the entry's place in front, as in "files/3: ...".
    if (!archive.Add(path->get<std::string>(), std::move(bytes), error)) return error = at + ": " + error, std::nullopt;
  }
  // Read after the files, wherever it stands in the document, because SetMain looks the name up
  // among those already added.
  if (const auto main = doc.find("main"); main != doc.end()) {
    if (!main->is_string()) return error = "\"main\" is not a text", std::nullopt;
    if (!archive.SetMain(main->get<std::string>(), error)) return std::nullopt;
  }
  return archive;
}

std::optional<BundleArchive> BundleArchive::ReadFile(const std::filesystem::path& file, std::string& error) {
  const std::string name = "the bundle " + file.string();
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return error = name + " cannot be read: " + ec.message(), std::nullopt;
  // Tested before the buffer is allocated, so an oversized file costs no memory.
  if (size > kMaxFileBytes)
    return error = name + " is larger than " + std::to_string(kMaxFileBytes) + " bytes", std::nullopt;
  std::ifstream in(file, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  // Also catches a file that could not be opened, since reading from such a stream fails. An empty
  // file gets past this and is refused by Parse as not JSON.
  if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) return error = name + " cannot be read", std::nullopt;
  // The length 4 is passed explicitly because the signature contains zero bytes, at which a plain
  // C string would end.
  if (bytes.size() >= 4 && bytes.compare(0, 4, "\x5D\x00\x00\x40", 4) == 0)
    return error = name + " is still LZMA-compressed (bundles are decompressed when they are fetched)", std::nullopt;
  std::optional<BundleArchive> archive = Parse(bytes, error);
  // Parse's messages begin with a verb or a place and have no subject; the bundle's name supplies
  // it.
  if (!archive) error = name + " " + error;
  return archive;
}

std::optional<BundleArchive> BundleArchive::FromFolder(const std::filesystem::path& folder, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return error = folder.string() + " is not a folder", std::nullopt;
  std::vector<std::string> paths;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const std::filesystem::path relative = it->path().lexically_relative(folder);
    if (Skipped(relative)) {
      // Keeps the walk out of skipped folders. This is more than a saving: for a folder named
      // "notes.md", the file "notes.md/a.txt" has the extension ".txt" and would otherwise be
      // taken.
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    // is_regular_file follows links, so a link to a file needs its own test to be left out. Paths
    // are stored with forward slashes on every platform.
    if (it->is_regular_file(ec) && !it->is_symlink(ec)) paths.push_back(relative.generic_string());
  }
  if (ec) return error = folder.string() + " cannot be listed: " + ec.message(), std::nullopt;
  // Directory order is unspecified; sorting gives the same folder contents the same file order,
  // and so the same JSON.
  std::sort(paths.begin(), paths.end());
  BundleArchive archive;
  for (const std::string& path : paths) {
    std::ifstream in(folder / path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without the is_open test, a file that cannot be opened would be added as an empty one.
    if (in.bad() || !in.is_open()) return error = (folder / path).string() + " cannot be read", std::nullopt;
    if (!archive.Add(path, std::move(bytes), error)) return error = (folder / path).string() + ": " + error, std::nullopt;
  }
  // No main file is chosen here; that is left to a later SetMain.
  return archive;
}

}  // namespace eng
