/*
 * Saves savedType through GameUtils and loads it back, replacing the member only after a
 * successful read. LoadType and LoadOrder instead walk an element already in memory and append to
 * savedType without clearing it first.
 */
#include "scenes/date/dance/role_xml.h"

#include <pugixml.hpp>

#include "engine/core/log.h"
#include "framework/utils/game_utils.h"

void RoleXML::SaveXML(std::string_view filePath) { GameUtils::SaveToXml(filePath, &savedType); }

std::optional<SavedType> RoleXML::LoadXML(std::string_view filePath) {
  std::optional<SavedType> read;
  try {
    read = GameUtils::LoadFromXml<SavedType>(filePath);
  } catch (const std::exception& e) {  // XmlRecordError, persistent_files::FileError
    eng::LogError("RoleXML: the dance record " + std::string(filePath) + ".xml cannot be read: " + e.what());
    return std::nullopt;
  }
  // With no file the optional is empty, so the record held so far stays.
  if (read) savedType = *read;
  return read;
}

void RoleXML::CreateNode(pugi::xml_document&, pugi::xml_node parent, const std::string& name,
                         const std::string& value) {
  parent.append_child(name.c_str()).text().set(value.c_str());
}

void RoleXML::LoadType(const pugi::xml_node& element) {
  for (pugi::xml_node child : element.children()) {
    // Skips comments and stray text between elements, which would otherwise become blank entries.
    if (child.type() != pugi::node_element) continue;
    InnerType entry;
    // A missing time stays 0 and a missing location stays empty, yet the entry is still added.
    if (pugi::xml_node t = child.child("time"))
      XmlCodec<float>::Read(t, entry.time, std::string("typeList/") + child.name() + "/time");
    if (pugi::xml_node l = child.child("location")) entry.location = l.child_value();
    savedType.typeList.push_back(std::move(entry));
  }
}

void RoleXML::LoadOrder(const pugi::xml_node& element) {
  for (pugi::xml_node child : element.children()) {
    if (child.type() != pugi::node_element) continue;
    int move = 0;
    // A throw here leaves the moves appended so far in savedType.
    XmlCodec<int>::Read(child, move, std::string("orderList/") + child.name());
    savedType.orderList.push_back(move);
  }
}
