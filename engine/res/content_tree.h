#pragma once
// The object trees of a template or scene file, read and checked (content_reader.h), from
// which the builder makes objects (content_builder.h). Field values stay JSON, pointing
// into the file's document, and are read into each new component.

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/type_registry.h"
#include "engine/math/types.h"
#include "engine/res/asset.h"
#include "engine/res/json_reader.h"

namespace eng {

struct FieldValue {
  const FieldInfo* field = nullptr;
  const nlohmann::json* value = nullptr;
  std::string_view key;  // the member's key in its document
};

struct ComponentNode {
  const TypeInfo* type = nullptr;
  bool enabled = true;
  std::vector<FieldValue> fields;
  JsonPointer pointer;  // of the component entry; a field's is pointer / key
};

// Field values for the first component of a type on an object of a template's copy.
struct FieldOverride {
  std::string path;  // below the copy's root; empty for the root itself
  const TypeInfo* type = nullptr;
  std::vector<FieldValue> fields;
  JsonPointer pointer;
};

struct ObjectNode {
  // Unset values keep the template's (for a copy of a template) or the defaults:
  // active, layer 0, tag "Untagged", position 0, rotation 0, scale 1.
  std::string name;  // as the file calls it (a copy without "name": the template's)
  bool has_name = false;
  std::optional<bool> active;
  std::optional<int> layer;
  std::optional<std::string> tag;
  std::optional<Vec3> position;
  std::optional<Vec3> rotation;  // Euler degrees
  std::optional<Vec3> scale;
  std::vector<ComponentNode> components;  // a copy: added after the template's
  std::vector<ObjectNode> children;       // a copy: added after the template's
  // A copy of a template (empty path: a plain object).
  std::string template_path;
  AssetRef<Asset> template_asset;  // the TemplateAsset, held while this tree lives
  std::vector<FieldOverride> overrides;
  JsonPointer pointer;

  bool IsTemplateCopy() const { return !template_path.empty(); }
};

struct ContentTree {
  std::string file;  // relative to the content root, for messages
  std::shared_ptr<const nlohmann::json> document;
  std::vector<ObjectNode> roots;
};

}  // namespace eng
