#pragma once
// PNG files and XML records of GameUtils, by full path or by a bare name in the app's
// persistent data folder (the folder + "/" + name + ".png" or ".xml"). Writes are atomic: a
// failed write leaves the earlier file as it was.
//
// PNG: a missing file is no error (none, false); a file that does not decode gives no
// texture, with an error naming it; failed writes are false, logged.
// XML: a record is any type that describes itself for xml_record.h. Faults of the file
// system or of the document are not caught: they reach the caller as exceptions
// (persistent_files::FileError, XmlRecordError) naming the file.

#include <optional>
#include <string>
#include <string_view>

#include "engine/canvas/canvas_sprite.h"
#include "engine/core/log.h"
#include "engine/render/image_codec.h"
#include "engine/render/texture.h"
#include "framework/data/xml_record.h"
#include "framework/storage/persistent_files.h"

class GameUtilsFiles {
 public:
  // False, writing nothing, when the texture is none; otherwise replaces the file with the
  // texture as PNG and returns true (false, logged, when it cannot be encoded or written).
  static bool SaveTexture(const eng::Texture2D* texture, const std::string& toFileNameFullPath);
  // A new texture (in the runtime's store, the caller's to destroy) holding the file's
  // picture at its own size; none when the file does not exist, does not decode, or is
  // larger than `limits` allow (refused before it is read or decoded).
  static eng::Texture2D* GetTexture(const std::string& toFileNameFullPath, const eng::DecodeLimits& limits = {});
  // False when the file does not exist; otherwise deletes it and returns true.
  static bool RemoveTexture(const std::string& toFileNameFullPath);
  static bool SaveTextureToPersistent(const eng::Texture2D* texture, std::string_view name);
  static eng::Texture2D* GetTextureFrom(std::string_view name, const eng::DecodeLimits& limits = {});
  static bool RemoveTextureToPersistent(std::string_view name);
  // A sprite over the whole of GetTextureFrom(name), pivot at its centre; none without one.
  static eng::CanvasSprite* GetSprite(std::string_view name);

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
