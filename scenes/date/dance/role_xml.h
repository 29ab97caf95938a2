#pragma once
// RoleXML: holds the dance record of the scene (`savedType`, empty at creation) and moves it
// to and from "<name>.xml" in the persistent data folder.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "scenes/date/dance/saved_type.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

class RoleXML : public eng::Component {
  ENG_COMPONENT(RoleXML, eng::Component)
 public:
  SavedType savedType;

  // Replaces the file with the record (atomically); throws persistent_files::FileError when
  // it cannot be written, the earlier file then unchanged.
  void SaveXML(std::string_view filePath);
  // The record read from the file, which then becomes `savedType`. None when there is no
  // file, and none (error naming the file, `savedType` kept) when it is cut short, not XML
  // or not a record: a bad file is a missing record, never a failed scene.
  std::optional<SavedType> LoadXML(std::string_view filePath);

  static void CreateNode(pugi::xml_document& doc, pugi::xml_node parent, const std::string& name,
                         const std::string& value);
  // Appends the entries / moves of a "typeList" / "orderList" element to `savedType`; a text
  // that is no number throws XmlRecordError naming the element.
  void LoadType(const pugi::xml_node& element);
  void LoadOrder(const pugi::xml_node& element);
};
