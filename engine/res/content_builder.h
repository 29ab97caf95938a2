#pragma once
// Makes objects from checked content trees (templates and scene files). References
// between objects of one file are resolved by Finish, once every object of the build
// exists: wrap Build..Finish in a Runtime::ConstructionScope so that no creation hook
// runs before every object and field is in place.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/res/content_tree.h"

namespace eng {

class Resources;
class TemplateAsset;

class ContentBuilder {
 public:
  ContentBuilder(Runtime& rt, Resources& resources) : rt_(rt), resources_(resources) {}
  ContentBuilder(const ContentBuilder&) = delete;
  ContentBuilder& operator=(const ContentBuilder&) = delete;

  // The roots of a file, in order (under `parent` when given).
  std::vector<Object*> BuildFile(const ContentTree& tree, Object* parent = nullptr);
  // A copy of a template's root, named as the template names it.
  Object* BuildTemplate(const TemplateAsset& tmpl, Object* parent = nullptr);
  // Resolves the references of every build; one that names nothing logs an error naming
  // the file and the JSON pointer.
  void Finish();

 private:
  class Context;
  struct FileScope {
    const ContentTree* tree;
    std::vector<std::pair<std::string_view, Object*>> roots;  // as the file names them
  };
  struct Pending {
    std::size_t scope;
    std::string path;
    std::function<void(Object*)> assign;
    JsonPointer pointer;
  };

  struct Layer {
    const ObjectNode* node;
    std::size_t scope;
  };

  Object* BuildNode(const ObjectNode& node, Object* parent, std::size_t scope);
  const TemplateAsset* TemplateOf(const ObjectNode& node, std::size_t scope);
  void ApplyOverride(Object* copy, const FieldOverride& ov, std::size_t scope);
  void ReadFields(Component& c, const std::vector<FieldValue>& fields, const JsonPointer& entry, std::size_t scope);
  void Error(std::size_t scope, const JsonPointer& pointer, const std::string& message);

  Runtime& rt_;
  Resources& resources_;
  std::vector<FileScope> scopes_;
  std::vector<Pending> pending_;
  std::vector<AssetRef<Asset>> holds_;  // templates reloaded for this build
  std::vector<Layer> layers_;  // of the nodes being built; its room serves every node of the build
};

}  // namespace eng
