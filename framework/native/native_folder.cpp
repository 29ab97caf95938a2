/*
 * Decides whether a folder named by a native answer may be written to, and builds file paths
 * inside it. The checks on the text and the form of the path come first, then the two on
 * ownership: inside the data folder, or owned by the platform. NativeFolderFile joins the name
 * only after the folder has passed.
 */
#include "framework/native/native_folder.h"

#include <string>

#include "engine/core/check.h"
#include "engine/core/runtime.h"
#include "engine/platform/files.h"
#include "engine/platform/native_layer.h"
#include "framework/app/framework_runtime.h"

namespace fs = std::filesystem;

std::optional<fs::path> CheckedNativeFolder(std::string_view answer, std::string_view caller) {
  auto refuse = [&](std::string_view why) -> std::optional<fs::path> {
    eng::LogError(std::string(caller) + ": the native folder \"" + std::string(answer) + "\" is refused: " +
                  std::string(why) + "; nothing is written");
    return std::nullopt;
  };
  if (answer.empty()) return refuse("it is empty");
  if (answer.find('\0') != std::string_view::npos) return refuse("it holds a NUL character");
  const fs::path folder{std::string(answer)};
  if (!folder.is_absolute()) return refuse("it is not an absolute path");
  // Compares whole path components, so "/data/a..b" passes here while "/data/../x" is refused.
  for (const auto& part : folder)
    if (part == "..") return refuse("it climbs out with \"..\"");
  eng::Runtime& rt = FrameworkRuntime();
  const eng::Files* files = rt.GetServices().Find<eng::Files>();
  // A service that is not registered skips its check; with neither present, the folder is refused.
  if (files && eng::IsInsideFolder(files->Roots().data, folder)) return folder;
  const eng::NativeLayer* native = rt.GetServices().Find<eng::NativeLayer>();
  if (native && native->OwnsFolder(folder)) return folder;
  return refuse("it lies outside the data folder and the platform does not own it");
}

std::optional<fs::path> NativeFolderFile(std::string_view answer, std::string_view name, std::string_view caller) {
  const std::optional<fs::path> folder = CheckedNativeFolder(answer, caller);
  if (!folder) return std::nullopt;
  return eng::SafeJoin(*folder, name);  // logs why it refuses
}
