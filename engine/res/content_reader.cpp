#include "engine/res/content_reader.h"

#include <unordered_map>

#include "engine/core/runtime.h"
#include "engine/res/asset_field.h"
#include "engine/res/resources.h"
#include "engine/res/template_asset.h"

namespace eng {
namespace {

// Calls f for each non-empty part of a slash path; stops when f returns false.
template <class F>
bool ForEachPart(std::string_view path, F f) {
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (!part.empty() && !f(part)) return false;
  }
  return true;
}

// Records the object references of field values (checked against the tree at the end)
// and loads resources through the file's Resources.
class CheckingContext final : public ContentFieldContext {
 public:
  struct Reference {
    std::string path;
    JsonPointer pointer;
  };
  explicit CheckingContext(Resources& resources) : resources_(resources) {}
  void DeferObject(const std::string& path, std::function<void(Object*)>) override {
    references.push_back({path, *entry / key});
  }
  Asset* LoadAsset(std::string_view path, std::string_view kind) override { return resources_.Load(path, kind); }

  std::vector<Reference> references;
  const JsonPointer* entry = nullptr;  // the value being read: entry / key
  std::string_view key;

 private:
  Resources& resources_;
};

class TreeReader {
 public:
  explicit TreeReader(const LoadSource& source)
      : src_(source), rt_(source.GetRuntime()), ctx_(source.GetResources()) {}

  void ReadObject(const nlohmann::json& j, const JsonPointer& at, ObjectNode& node);
  void CheckReferences(const std::vector<ObjectNode>& roots);

 private:
  void Fault(const JsonPointer& at, std::string message) { src_.Fault(at, std::move(message)); }
  const TypeInfo* ReadType(JsonObjectReader& r);
  void ReadLayer(JsonObjectReader& r, ObjectNode& node);
  const ObjectNode* LoadTemplate(const std::string& path, const JsonPointer& at, AssetRef<Asset>& hold);
  void ReadComponent(const nlohmann::json& j, const JsonPointer& at, ComponentNode& out);
  void ReadFields(JsonObjectReader& r, const TypeInfo& type, std::vector<FieldValue>& out);
  void ReadOverrides(const nlohmann::json& list, const JsonPointer& at, ObjectNode& node);
  template <class F>
  void ForEachOf(JsonObjectReader& r, const char* key, const char* what, F read_one);
  Component& Scratch(const TypeInfo& type);

  const LoadSource& src_;
  Runtime& rt_;
  CheckingContext ctx_;
  std::unordered_map<const TypeInfo*, std::unique_ptr<Component>> scratch_;
  std::unordered_map<std::string, Asset*> templates_;  // per file, so a faulty one reports once
  int depth_ = 0;
};

// Deeper trees are refused rather than read (and later built) by ever deeper recursion.
constexpr int kMaxDepth = 256;

Component& TreeReader::Scratch(const TypeInfo& type) {
  auto& slot = scratch_[&type];
  if (!slot) slot = type.Create();
  return *slot;
}

const TypeInfo* TreeReader::ReadType(JsonObjectReader& r) {
  std::string name;
  if (!r.Read("type", name, true)) return nullptr;
  const TypeInfo* type = rt_.Types().Find(name);
  if (!type) {
    Fault(r.At("type"), "no component type is named \"" + name + "\"");
    return nullptr;
  }
  if (!type->CanCreate()) {
    Fault(r.At("type"), "the component type " + name + " cannot be made from content");
    return nullptr;
  }
  return type;
}

void TreeReader::ReadLayer(JsonObjectReader& r, ObjectNode& node) {
  const nlohmann::json* j = r.Find("layer");
  if (!j) return;
  if (j->is_number_integer()) {
    int layer = j->get<int>();
    if (layer >= 0 && layer < LayerTable::kCount) {
      node.layer = layer;
      return;
    }
  } else if (j->is_string()) {
    int layer = rt_.Layers().IndexOf(j->get_ref<const std::string&>());
    if (layer >= 0) {
      node.layer = layer;
      return;
    }
    Fault(r.At("layer"), "no layer is named \"" + j->get<std::string>() + "\"");
    return;
  }
  Fault(r.At("layer"), "expected a layer number 0..31 or a layer name");
}

template <class F>
void TreeReader::ForEachOf(JsonObjectReader& r, const char* key, const char* what, F read_one) {
  const nlohmann::json* list = r.Find(key);
  if (!list) return;
  if (!list->is_array()) {
    Fault(r.At(key), std::string("expected an array of ") + what);
    return;
  }
  JsonPointer at = r.At(key);
  for (std::size_t i = 0; i < list->size(); ++i) read_one((*list)[i], at / i);
}

template <class T>
static void Grow(std::vector<T>& list, const nlohmann::json* j) {
  if (j && j->is_array()) list.reserve(list.size() + j->size());
}

const ObjectNode* TreeReader::LoadTemplate(const std::string& path, const JsonPointer& at, AssetRef<Asset>& hold) {
  auto it = templates_.find(path);
  Asset* asset = nullptr;
  if (it != templates_.end()) {
    asset = it->second;
  } else {
    asset = Resources::IsResourcePath(path) ? src_.GetResources().Load(path, TemplateAsset::AssetKind()) : nullptr;
    templates_[path] = asset;
  }
  auto* tmpl = dynamic_cast<TemplateAsset*>(asset);
  if (!tmpl) {
    Fault(at, "no usable template at \"" + path + "\"");
    return nullptr;
  }
  hold = AssetRef<Asset>(tmpl);
  return &tmpl->Root();
}

void TreeReader::ReadObject(const nlohmann::json& j, const JsonPointer& at, ObjectNode& node) {
  if (depth_ >= kMaxDepth) {
    Fault(at, "objects nest more than " + std::to_string(kMaxDepth) + " deep");
    return;
  }
  JsonObjectReader r(j, at, src_.Faults(), "an object");
  if (!r.IsObject()) return;
  ++depth_;
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{depth_};
  node.pointer = at;
  const ObjectNode* tmpl_root = nullptr;
  bool copy = r.Find("template") != nullptr;
  if (copy && r.Read("template", node.template_path))
    tmpl_root = LoadTemplate(node.template_path, r.At("template"), node.template_asset);
  node.has_name = r.Read("name", node.name, !copy);
  if (!node.has_name && tmpl_root) node.name = tmpl_root->name;

  bool active;
  if (r.Read("active", active)) node.active = active;
  ReadLayer(r, node);
  std::string tag;
  if (r.Read("tag", tag)) node.tag = std::move(tag);
  Vec3 v;
  if (r.Read("position", v)) node.position = v;
  if (r.Read("rotation", v)) node.rotation = v;
  if (r.Read("scale", v)) node.scale = v;

  Grow(node.components, r.Find("components"));
  Grow(node.children, r.Find("children"));
  ForEachOf(r, "components", "components", [&](const nlohmann::json& c, const JsonPointer& c_at) {
    node.components.emplace_back();
    ReadComponent(c, c_at, node.components.back());
  });
  ForEachOf(r, "children", "objects", [&](const nlohmann::json& c, const JsonPointer& c_at) {
    node.children.emplace_back();
    ReadObject(c, c_at, node.children.back());
  });
  if (const nlohmann::json* overrides = r.Find("overrides")) {
    if (!copy)
      Fault(r.At("overrides"), "only a copy of a template has overrides");
    else if (tmpl_root)
      ReadOverrides(*overrides, r.At("overrides"), node);
  }
  r.RejectUnknown();
}

void TreeReader::ReadComponent(const nlohmann::json& j, const JsonPointer& at, ComponentNode& out) {
  JsonObjectReader r(j, at, src_.Faults(), "a component");
  if (!r.IsObject()) return;
  out.pointer = at;
  out.type = ReadType(r);
  r.Read("enabled", out.enabled);
  if (out.type) ReadFields(r, *out.type, out.fields);
}

void TreeReader::ReadFields(JsonObjectReader& r, const TypeInfo& type, std::vector<FieldValue>& out) {
  Component& scratch = Scratch(type);
  ctx_.entry = &r.At();
  for (const auto& [key, value] : r.Unread()) {
    const FieldInfo* field = type.FindField(key);
    if (!field || !field->read) {
      Fault(r.At(key), "the component type " + type.Name() + " has no field \"" + std::string(key) + "\"");
      continue;
    }
    ctx_.key = key;
    std::string error;
    bool ok = false;
    try {
      ok = field->read(scratch, *value, ctx_, error);
    } catch (const std::exception& e) {
      error = e.what();
    }
    if (!ok) {
      Fault(r.At(key), error.empty() ? "does not fit the field " + std::string(key) : error);
      continue;
    }
    out.push_back(FieldValue{field, value, key});
  }
}

void TreeReader::ReadOverrides(const nlohmann::json& list, const JsonPointer& at, ObjectNode& node) {
  if (!list.is_array()) {
    Fault(at, "expected an array of overrides");
    return;
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    JsonObjectReader r(list[i], at / i, src_.Faults(), "an override");
    if (!r.IsObject()) continue;
    FieldOverride o;
    o.pointer = at / i;
    r.Read("path", o.path);
    o.type = ReadType(r);
    const ObjectNode* target = FindBuiltPath(node, o.path);
    if (!target)
      Fault(r.At("path"), "the copy of " + node.template_path + " has no object at \"" + o.path + "\"");
    else if (o.type && !HasBuiltComponent(*target, *o.type))
      Fault(r.At("type"), "the object \"" + o.path + "\" of the copy has no " + o.type->Name() + " component");
    if (o.type) ReadFields(r, *o.type, o.fields);
    node.overrides.push_back(std::move(o));
  }
}

void TreeReader::CheckReferences(const std::vector<ObjectNode>& roots) {
  if (ctx_.references.empty()) return;
  // The first root of each name, as FindInTree takes it, without a scan per reference.
  std::unordered_map<std::string_view, const ObjectNode*> first;
  for (const ObjectNode& root : roots) first.emplace(root.name, &root);
  for (const auto& ref : ctx_.references) {
    auto [root_name, rest] = SplitFirst(ref.path);
    auto it = first.find(root_name);
    if (it == first.end() || !FindBuiltPath(*it->second, rest))
      src_.Fault(ref.pointer, "names no object of this file: \"" + ref.path + "\"");
  }
}

}  // namespace

std::optional<ContentTree> ReadTemplateTree(const LoadSource& source) {
  ContentTree tree{source.File(), source.ReadSharedJson(), {}};
  if (!tree.document) return std::nullopt;
  TreeReader reader(source);
  tree.roots.resize(1);
  reader.ReadObject(*tree.document, JsonPointer(), tree.roots[0]);
  reader.CheckReferences(tree.roots);
  if (source.HasFaults()) return std::nullopt;
  return tree;
}

std::optional<ContentTree> ReadSceneTree(const LoadSource& source) {
  ContentTree tree{source.File(), source.ReadSharedJson(), {}};
  if (!tree.document) return std::nullopt;
  TreeReader reader(source);
  JsonObjectReader r(*tree.document, JsonPointer(), source.Faults(), "a scene");
  if (const nlohmann::json* objects = r.Require("objects")) {
    if (!objects->is_array()) {
      source.Fault(r.At("objects"), "expected an array of objects");
    } else {
      tree.roots.resize(objects->size());
      for (std::size_t i = 0; i < objects->size(); ++i)
        reader.ReadObject((*objects)[i], r.At("objects") / i, tree.roots[i]);
    }
  }
  r.RejectUnknown();
  reader.CheckReferences(tree.roots);
  if (source.HasFaults()) return std::nullopt;
  return tree;
}

const ObjectNode* TemplateRootOf(const ObjectNode& node) {
  auto* tmpl = static_cast<TemplateAsset*>(node.template_asset.Get());
  return tmpl ? &tmpl->Root() : nullptr;
}

const ObjectNode* FindBuiltChild(const ObjectNode& node, std::string_view name) {
  if (const ObjectNode* root = TemplateRootOf(node))
    if (const ObjectNode* c = FindBuiltChild(*root, name)) return c;
  for (const ObjectNode& c : node.children)
    if (c.name == name) return &c;
  return nullptr;
}

const ObjectNode* FindBuiltPath(const ObjectNode& node, std::string_view path) {
  const ObjectNode* at = &node;
  bool found = ForEachPart(path, [&](std::string_view part) { return (at = FindBuiltChild(*at, part)) != nullptr; });
  return found ? at : nullptr;
}

std::pair<std::string_view, std::string_view> SplitFirst(std::string_view path) {
  while (path.starts_with('/')) path.remove_prefix(1);
  std::size_t slash = path.find('/');
  if (slash == std::string_view::npos) return {path, {}};
  return {path.substr(0, slash), path.substr(slash + 1)};
}

const ObjectNode* FindInTree(const std::vector<ObjectNode>& roots, std::string_view path) {
  auto [first, rest] = SplitFirst(path);
  if (first.empty()) return nullptr;
  for (const ObjectNode& root : roots)
    if (root.name == first) return FindBuiltPath(root, rest);
  return nullptr;
}

bool HasBuiltComponent(const ObjectNode& node, const TypeInfo& type) {
  for (const ComponentNode& c : node.components)
    if (c.type && c.type->IsA(&type)) return true;
  const ObjectNode* root = TemplateRootOf(node);
  return root && HasBuiltComponent(*root, type);
}

}  // namespace eng
