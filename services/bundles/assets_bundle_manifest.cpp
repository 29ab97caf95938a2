/*
 * Holds bundle entries in a list, with a map from path to list position, and converts them from
 * and to JSON. Serialize is the reading side: it empties both containers and passes each element
 * through TextOf and ParseSize to Add, the one place that fills list and map together. ToJson
 * writes the list back in the same order.
 */
#include "services/bundles/assets_bundle_manifest.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <stdexcept>

namespace {

// The text form of a member: a string as it is, anything else as JSON.
std::string TextOf(const nlohmann::json& element, const char* member, std::size_t index) {
  const auto it = element.find(member);
  if (it == element.end())
    throw std::invalid_argument("AssetsBundleManifest: entry " + std::to_string(index) + " has no \"" + member + "\"");
  // A number is turned into its text, so a size of 42 and one of "42" reach ParseSize alike.
  return it->is_string() ? it->get<std::string>() : it->dump();
}

std::int64_t ParseSize(const std::string& text, std::size_t index) {
  std::int64_t size = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, size);
  // The whole text must be used up: "42" gives 42, while "42 kB" stops at the space and is
  // refused. A negative number passes here.
  if (text.empty() || ec != std::errc() || ptr != end)
    throw std::invalid_argument("AssetsBundleManifest: the size \"" + text + "\" of entry " + std::to_string(index) +
                                " is not a 64-bit integer");
  return size;
}

}  // namespace

void AssetsBundleManifest::Serialize(std::string_view json) {
  mResHashValues.clear();
  mIndex.clear();
  // With exceptions off, the parser returns a discarded value for bad text, which then becomes an
  // invalid_argument.
  const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded()) throw std::invalid_argument("AssetsBundleManifest: the text is not JSON");
  if (!doc.is_array()) throw std::invalid_argument("AssetsBundleManifest: the text is not a JSON array");
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const nlohmann::json& element = doc[i];
    if (!element.is_object())
      throw std::invalid_argument("AssetsBundleManifest: entry " + std::to_string(i) + " is not an object");
    std::string path = TextOf(element, "path", i);
    std::string hash = TextOf(element, "hash", i);
    const std::int64_t size = ParseSize(TextOf(element, "size", i), i);
    // The path is copied, not moved, because the message below still needs it.
    if (!Add(path, BundleInfo(std::move(hash), size)))
      throw std::invalid_argument("AssetsBundleManifest: the path \"" + path + "\" is listed twice");
  }
}

std::string AssetsBundleManifest::ToJson() const {
  // Written by hand to keep the member order; texts are escaped as JSON strings, so a quote
  // or backslash in a path cannot break the file.
  std::string text = "[";
  for (const auto& [path, info] : mResHashValues) {
    text += "{\"path\":" + nlohmann::json(path).dump() + ",\"size\":\"" + std::to_string(info.size) +
            "\",\"hash\":" + nlohmann::json(info.hash).dump() + "},";
  }
  // Drops the comma after the last entry; an empty list ends in "[" and loses nothing.
  if (text.back() == ',') text.pop_back();
  return text + "]";
}

const AssetsBundleManifest::BundleInfo* AssetsBundleManifest::Find(std::string_view path) const {
  const auto it = mIndex.find(path);
  // Points into the vector, so a later Add or Serialize can make it invalid.
  return it == mIndex.end() ? nullptr : &mResHashValues[it->second].second;
}

bool AssetsBundleManifest::Add(std::string path, BundleInfo info) {
  if (Find(path)) return false;
  // The size before the append is the new entry's position, 0 for the first. This line must copy
  // the path before the next one moves it away.
  mIndex.emplace(path, mResHashValues.size());
  mResHashValues.emplace_back(std::move(path), std::move(info));
  return true;
}
