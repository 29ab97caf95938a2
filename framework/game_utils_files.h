#pragma once
// XML records in the app's persistent data folder (GameUtils). A record is any type that
// describes itself for xml_record.h; the file is the persistent data folder + "/" + filePath
// + ".xml". Saves are atomic: a failed save leaves the earlier record as it was. Faults of
// the file system or of the document are not caught: they reach the caller as exceptions
// (persistent_files::FileError, XmlRecordError) naming the file.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "framework/persistent_files.h"
#include "framework/xml_record.h"

class GameUtilsFiles {
 public:
  // Logs the full path (info), then, for a record, replaces the file with its XML; nothing is
  // written for none.
  template <XmlRecord R>
  static void SaveToXml(std::string_view filePath, const R* sourceObj) {
    const std::string path = XmlPath(filePath, "GameUtils.SaveToXml");
    eng::LogInfo(path);
    if (!sourceObj) return;
    persistent_files::WriteText(path, XmlRecordText(*sourceObj));
  }
  // The record read from the file; none, without a log, when there is no file.
  template <XmlRecord R>
  static std::optional<R> LoadFromXml(std::string_view filePath) {
    const std::string path = XmlPath(filePath, "GameUtils.LoadFromXml");
    const std::optional<std::string> text = persistent_files::ReadText(path);
    if (!text) return std::nullopt;
    return XmlRecordFromText<R>(*text, path);
  }
  // The record's XML as text, made in memory.
  template <XmlRecord R>
  static std::string Serializer(const R& obj) {
    return XmlRecordText(obj);
  }

 private:
  // Throws persistent_files::FileError when the run has no file service.
  static std::string XmlPath(std::string_view filePath, std::string_view caller);
};
