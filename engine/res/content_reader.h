#pragma once
// Reads the object trees of template and scene files and checks them completely:
// structure, component types and fields (each value is read into a scratch component of
// its type), layers, templates, resources and references to objects of the same file.
// Every fault names the file and the JSON pointer; a tree with faults is not used.
//
// The object schema (content/README.md):
//   {"name", "active", "layer" (0..31 or a layer name), "tag", "position", "rotation"
//    (Euler degrees), "scale", "components": [{"type", "enabled", <field>: value...}],
//    "children": [...]}
// or a copy of a template: {"template": path, any of the above (they replace the
// template root's values; components and children are added), "overrides":
//    [{"path": below the copy's root, "type", <field>: value...}]}.
//
// Component field reads run on components that belong to no object: a component type's
// constructor, destructor and field codecs must not reach its object.

#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/res/asset_kinds.h"
#include "engine/res/content_tree.h"

namespace eng {

// A template file: one object (the template's root).
std::optional<ContentTree> ReadTemplateTree(const LoadSource& source);
// A scene file: {"objects": [root objects in order]}.
std::optional<ContentTree> ReadSceneTree(const LoadSource& source);

// The tree as the builder makes it: a copy of a template has the template root's
// components and children first, then its own.
const ObjectNode* TemplateRootOf(const ObjectNode& node);
const ObjectNode* FindBuiltChild(const ObjectNode& node, std::string_view name);
// A slash path below `node` ("" is the node itself).
const ObjectNode* FindBuiltPath(const ObjectNode& node, std::string_view path);
// A path's first name and the rest ("A/B/C" -> "A", "B/C"); leading slashes are dropped.
std::pair<std::string_view, std::string_view> SplitFirst(std::string_view path);
// A slash path from a root of the file ("Root/Child").
const ObjectNode* FindInTree(const std::vector<ObjectNode>& roots, std::string_view path);
bool HasBuiltComponent(const ObjectNode& node, const TypeInfo& type);

}  // namespace eng
