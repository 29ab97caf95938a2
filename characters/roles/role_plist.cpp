/*
 * Builds the dress-state text through libplist's node tree and reads a saved file back through the
 * file service and ParsePlist. On the read path existence, size, syntax and root type are tested
 * in that order, and the first test that fails ends the read with no value.
 */
#include "characters/roles/role_plist.h"

#include <plist/plist.h>

#include <memory>

#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "framework/app/framework_runtime.h"

namespace {

// Freeing a dictionary node frees its children too, so this deleter on the root releases the whole
// tree.
struct PlistFree {
  void operator()(plist_t node) const { plist_free(node); }
};

}  // namespace

std::string RolePlistText(const RolePlistEntries& entries) {
  std::unique_ptr<std::remove_pointer_t<plist_t>, PlistFree> dict(plist_new_dict());
  for (const auto& [key, value] : entries) {
    plist_t node = nullptr;
    if (const auto* text = std::get_if<std::string>(&value)) {
      node = plist_new_string(text->c_str());
    } else {
      node = plist_new_array();
      for (const std::string& item : std::get<std::vector<std::string>>(value))
        plist_array_append_item(node, plist_new_string(item.c_str()));
    }
    // The dictionary takes ownership of the node, as an array does of its appended items, so
    // neither is freed here.
    plist_dict_set_item(dict.get(), key.c_str(), node);
  }
  char* xml = nullptr;
  std::uint32_t length = 0;
  plist_to_xml(dict.get(), &xml, &length);
  std::string text = xml ? std::string(xml, length) : std::string();
  // The buffer belongs to libplist and goes back to it only after the text has been copied out.
  plist_to_xml_free(xml);
  return text;
}

std::optional<PlistValue> ReadRolePlist(const std::string& path) {
  eng::Files* files = FrameworkFiles("LoadRolePList");
  if (!files) return std::nullopt;
  if (!files->Exists(path)) {
    eng::LogError("LoadRolePList: " + path + " does not exist");
    return std::nullopt;
  }
  const std::optional<std::uintmax_t> size = files->Size(path);
  if (!size) return std::nullopt;  // the file service logged why
  // The limit is inclusive: 4 << 20 is 4194304 bytes, so a file of exactly that size is read and
  // one byte more is refused, before its content is loaded.
  if (*size > kMaxRolePlistBytes) {
    eng::LogError("LoadRolePList: " + path + " holds " + std::to_string(*size) + " bytes, more than a dress state's " +
                  std::to_string(kMaxRolePlistBytes));
    return std::nullopt;
  }
  const std::optional<eng::Bytes> bytes = files->ReadAllBytes(path);
  if (!bytes) return std::nullopt;  // the file service logged why
  std::string why;
  std::optional<PlistValue> root =
      ParsePlist(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &why);
  if (!root) {
    eng::LogError("LoadRolePList: " + path + ": " + why);
    return std::nullopt;
  }
  if (!root->is_object()) {
    eng::LogError("LoadRolePList: " + path + ": the root is not a dictionary");
    return std::nullopt;
  }
  return root;
}
