/*
 * Turns a record's relative path into its full XML path, or throws naming the caller.
 */
#include "framework/game_utils_files.h"

std::string GameUtilsFiles::XmlPath(std::string_view filePath, std::string_view caller) {
  std::optional<std::string> path = persistent_files::PathOf(filePath, ".xml", caller);
  if (!path) throw persistent_files::FileError(std::string(caller) + ": the run has no file service");
  return *path;
}
