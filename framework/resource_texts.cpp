/*
 * Builds two readers over one content folder, which differ only in the extension they append. Each
 * looks the file up anew on every call, so nothing is cached.
 */
#include "framework/resource_texts.h"

#include "engine/platform/files.h"

namespace {

FrameworkResourceTexts::Reader FolderReader(std::filesystem::path root, std::string extension) {
  // The reader owns its copies of root and extension, so it may outlive this call.
  return [root = std::move(root), extension = std::move(extension)](
             std::string_view resource_path) -> std::optional<std::string> {
    const std::optional<std::filesystem::path> file = eng::SafeJoin(root, std::string(resource_path) + extension);
    if (!file) return std::nullopt;
    const eng::Files files;
    if (!files.Exists(*file)) return std::nullopt;
    return files.ReadText(*file);
  };
}

}  // namespace

FrameworkResourceTexts ContentFolderResourceTexts(std::filesystem::path root) {
  return {FolderReader(root, ".txt"), FolderReader(root, ".settings.json")};
}
