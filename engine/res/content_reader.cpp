#include "engine/res/content_reader.h"

#include <algorithm>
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

// Which checked tree a template asset was made from: the owner of its tree's document (see
// Keep). Two loads of an unchanged template share it; a template read afresh has a new one.
using TreeIdentity = std::weak_ptr<const void>;

bool SameTree(const TreeIdentity& a, const std::shared_ptr<const nlohmann::json>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

// What a successful read of a file leaves for its next loads: the checked tree (without the
// template holds, which each load takes again) and what it was checked against besides the
// file's bytes: the trees of the templates it copies and the layers it names.
struct CheckedTree {
  ContentTree tree;
  std::unordered_map<std::string, TreeIdentity> templates;  // by path
  std::vector<std::pair<std::string, int>> layers;              // layer names and their numbers
};

// What the content cache keeps per template or scene file. The file's bytes alone do not tell
// whether its tree still holds (a template it copies may have changed since), so the slot's
// tree is replaced when a load finds that it no longer does.
struct TreeSlot {
  mutable std::shared_ptr<const CheckedTree> current;
};

// An estimate of the heap a tree holds beside its document.
std::size_t TreeMemory(const ObjectNode& node) {
  auto text = [](const std::string& s) { return s.size() > 15 ? s.capacity() + 1 : 0; };
  std::size_t n = sizeof(ObjectNode) + text(node.name) + text(node.template_path) + text(node.pointer.Text());
  if (node.tag) n += text(*node.tag);
  for (const ComponentNode& c : node.components)
    n += sizeof(ComponentNode) + c.fields.capacity() * sizeof(FieldValue) + text(c.pointer.Text());
  for (const FieldOverride& o : node.overrides)
    n += sizeof(FieldOverride) + o.fields.capacity() * sizeof(FieldValue) + text(o.path) + text(o.pointer.Text());
  for (const ObjectNode& child : node.children) n += TreeMemory(child);
  return n;
}

// The same tree, without the template holds.
ObjectNode WithoutHolds(const ObjectNode& node) {
  ObjectNode out = node;
  auto drop = [](auto& self, ObjectNode& n) -> void {
    n.template_asset.Reset();
    for (ObjectNode& c : n.children) self(self, c);
  };
  drop(drop, out);
  return out;
}

class TreeReader {
 public:
  explicit TreeReader(const LoadSource& source)
      : src_(source), rt_(source.GetRuntime()), ctx_(source.GetResources()) {}

  void ReadObject(const nlohmann::json& j, JsonPointer at, ObjectNode& node);
  // Makes `node` from a node of a kept tree with the loads and field checks of a read, in the
  // order a read makes them. A copy whose template is not the one the kept tree was checked
  // against is read from the document instead. False when any node was read.
  bool Replay(const CheckedTree& kept, const ObjectNode& from, ObjectNode& node);
  void CheckReferences(const std::vector<ObjectNode>& roots);
  // What this read was checked against, for a CheckedTree of its result. A replay checks
  // the kept tree's layers before it starts: KeepLayers adds them.
  void TakeChecks(CheckedTree& out);
  void KeepLayers(const std::vector<std::pair<std::string, int>>& layers) {
    layer_names_.insert(layer_names_.end(), layers.begin(), layers.end());
  }

 private:
  void Fault(const JsonPointer& at, std::string message) { src_.Fault(at, std::move(message)); }
  const TypeInfo* ReadType(JsonObjectReader& r);
  void ReadLayer(JsonObjectReader& r, ObjectNode& node);
  // The template at `path`, loaded once per read (nullptr when unusable).
  TemplateAsset* TemplateAt(const std::string& path);
  const ObjectNode* LoadTemplate(const std::string& path, const JsonPointer& at, AssetRef<Asset>& hold);
  void ReadComponent(const nlohmann::json& j, JsonPointer at, ComponentNode& out);
  void ReadFields(JsonObjectReader& r, const TypeInfo& type, std::vector<FieldValue>& out);
  bool ReadField(Component& scratch, const FieldInfo& field, std::string_view key, const nlohmann::json& value,
                 const JsonPointer& entry);
  void ReplayFields(const TypeInfo& type, const std::vector<FieldValue>& fields, const JsonPointer& entry);
  void ReadOverrides(const nlohmann::json& list, const JsonPointer& at, ObjectNode& node);
  template <class F>
  void ForEachOf(JsonObjectReader& r, const char* key, const char* what, F read_one);
  Component& Scratch(const TypeInfo& type);

  const LoadSource& src_;
  Runtime& rt_;
  CheckingContext ctx_;
  std::unordered_map<const TypeInfo*, std::unique_ptr<Component>> scratch_;
  std::unordered_map<std::string, Asset*> templates_;  // per file, so a faulty one reports once
  std::unordered_map<std::string, TreeIdentity> template_trees_;
  std::vector<std::pair<std::string, int>> layer_names_;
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
      layer_names_.emplace_back(j->get_ref<const std::string&>(), layer);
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

TemplateAsset* TreeReader::TemplateAt(const std::string& path) {
  auto it = templates_.find(path);
  if (it != templates_.end()) return dynamic_cast<TemplateAsset*>(it->second);
  Asset* asset = Resources::IsResourcePath(path) ? src_.GetResources().Load(path, TemplateAsset::AssetKind()) : nullptr;
  templates_[path] = asset;
  auto* tmpl = dynamic_cast<TemplateAsset*>(asset);
  if (tmpl) template_trees_.emplace(path, tmpl->Tree().document);
  return tmpl;
}

const ObjectNode* TreeReader::LoadTemplate(const std::string& path, const JsonPointer& at, AssetRef<Asset>& hold) {
  TemplateAsset* tmpl = TemplateAt(path);
  if (!tmpl) {
    Fault(at, "no usable template at \"" + path + "\"");
    return nullptr;
  }
  hold = AssetRef<Asset>(tmpl);
  return &tmpl->Root();
}

void TreeReader::ReadObject(const nlohmann::json& j, JsonPointer at, ObjectNode& node) {
  if (depth_ >= kMaxDepth) {
    Fault(at, "objects nest more than " + std::to_string(kMaxDepth) + " deep");
    return;
  }
  if (j.is_object()) node.pointer = at;
  JsonObjectReader r(j, std::move(at), src_.Faults(), "an object");
  if (!r.IsObject()) return;
  ++depth_;
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{depth_};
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
  ForEachOf(r, "components", "components", [&](const nlohmann::json& c, JsonPointer c_at) {
    node.components.emplace_back();
    ReadComponent(c, std::move(c_at), node.components.back());
  });
  ForEachOf(r, "children", "objects", [&](const nlohmann::json& c, JsonPointer c_at) {
    node.children.emplace_back();
    ReadObject(c, std::move(c_at), node.children.back());
  });
  if (const nlohmann::json* overrides = r.Find("overrides")) {
    if (!copy)
      Fault(r.At("overrides"), "only a copy of a template has overrides");
    else if (tmpl_root)
      ReadOverrides(*overrides, r.At("overrides"), node);
  }
  r.RejectUnknown();
}

void TreeReader::ReadComponent(const nlohmann::json& j, JsonPointer at, ComponentNode& out) {
  if (j.is_object()) out.pointer = at;
  JsonObjectReader r(j, std::move(at), src_.Faults(), "a component");
  if (!r.IsObject()) return;
  out.type = ReadType(r);
  r.Read("enabled", out.enabled);
  if (out.type) ReadFields(r, *out.type, out.fields);
}

bool TreeReader::ReadField(Component& scratch, const FieldInfo& field, std::string_view key,
                           const nlohmann::json& value, const JsonPointer& entry) {
  ctx_.entry = &entry;
  ctx_.key = key;
  std::string error;
  bool ok = false;
  try {
    ok = field.read(scratch, value, ctx_, error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!ok) Fault(entry / key, error.empty() ? "does not fit the field " + std::string(key) : error);
  return ok;
}

void TreeReader::ReadFields(JsonObjectReader& r, const TypeInfo& type, std::vector<FieldValue>& out) {
  Component& scratch = Scratch(type);
  out.reserve(out.size() + r.UnreadCount());
  r.ForEachUnread([&](std::string_view key, const nlohmann::json& value) {
    const FieldInfo* field = type.FindField(key);
    if (!field || !field->read) {
      Fault(r.At(key), "the component type " + type.Name() + " has no field \"" + std::string(key) + "\"");
      return;
    }
    if (ReadField(scratch, *field, key, value, r.At())) out.push_back(FieldValue{field, &value, key});
  });
}

void TreeReader::ReplayFields(const TypeInfo& type, const std::vector<FieldValue>& fields, const JsonPointer& entry) {
  Component& scratch = Scratch(type);
  for (const FieldValue& f : fields) ReadField(scratch, *f.field, f.key, *f.value, entry);
}

bool TreeReader::Replay(const CheckedTree& kept, const ObjectNode& from, ObjectNode& node) {
  ++depth_;
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{depth_};
  if (from.IsTemplateCopy()) {
    // The template's load is the first thing a read of this node does, too.
    TemplateAsset* tmpl = TemplateAt(from.template_path);
    const auto checked = kept.templates.find(from.template_path);
    if (!tmpl || checked == kept.templates.end() || !SameTree(checked->second, tmpl->Tree().document)) {
      --depth_;  // ReadObject counts this node itself
      const nlohmann::json& j = kept.tree.document->at(nlohmann::json::json_pointer(from.pointer.Text()));
      ReadObject(j, from.pointer, node);
      ++depth_;
      return false;
    }
    node.template_asset = AssetRef<Asset>(tmpl);
  }
  node.name = from.name;
  node.has_name = from.has_name;
  node.active = from.active;
  node.layer = from.layer;
  node.tag = from.tag;
  node.position = from.position;
  node.rotation = from.rotation;
  node.scale = from.scale;
  node.template_path = from.template_path;
  node.pointer = from.pointer;
  node.components = from.components;
  for (const ComponentNode& c : node.components) ReplayFields(*c.type, c.fields, c.pointer);
  bool exact = true;
  node.children.resize(from.children.size());
  for (std::size_t i = 0; i < from.children.size(); ++i) exact &= Replay(kept, from.children[i], node.children[i]);
  // Where they apply was checked against the template, which is the same.
  node.overrides = from.overrides;
  for (const FieldOverride& o : node.overrides) ReplayFields(*o.type, o.fields, o.pointer);
  return exact;
}

void TreeReader::TakeChecks(CheckedTree& out) {
  out.templates = std::move(template_trees_);
  out.layers = std::move(layer_names_);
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

namespace {

// Reads the roots of a template (one object) or scene file ({"objects": [...]}) from `tree`'s
// document and checks the whole tree.
void ReadRoots(TreeReader& reader, const LoadSource& source, bool scene, ContentTree& tree) {
  if (!scene) {
    tree.roots.resize(1);
    reader.ReadObject(*tree.document, JsonPointer(), tree.roots[0]);
  } else {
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
  }
  reader.CheckReferences(tree.roots);
}

// Keeps what `reader` read into `tree` for the next loads; `tree`'s document then names it.
std::shared_ptr<const CheckedTree> Keep(TreeReader& reader, ContentTree& tree) {
  auto kept = std::make_shared<CheckedTree>();
  kept->tree.file = tree.file;
  kept->tree.document = tree.document;
  kept->tree.roots.reserve(tree.roots.size());
  for (const ObjectNode& root : tree.roots) kept->tree.roots.push_back(WithoutHolds(root));
  reader.TakeChecks(*kept);
  tree.document = std::shared_ptr<const nlohmann::json>(kept, kept->tree.document.get());
  return kept;
}

// A template or scene file's tree. The first load reads and checks the file; while it stays
// unchanged, later loads replay the kept tree: the same template and resource loads and field
// checks, in the same order, without reading the document's structure again.
std::optional<ContentTree> ReadTree(const LoadSource& source, bool scene) {
  std::optional<ContentTree> made;
  std::shared_ptr<const TreeSlot> slot =
      source.ReadCached<TreeSlot>([&](const std::string& bytes) -> ContentCache::Made<TreeSlot> {
        std::size_t cost = 0;  // the document's JsonMemory, then the tree's beside it
        std::optional<nlohmann::json> parsed = ParseJson(bytes, source.Faults(), &cost);
        if (!parsed) return {};
        ContentTree tree{source.File(), std::make_shared<const nlohmann::json>(std::move(*parsed)), {}};
        TreeReader reader(source);
        ReadRoots(reader, source, scene, tree);
        if (source.HasFaults()) return {};
        auto value = std::make_shared<TreeSlot>();
        value->current = Keep(reader, tree);
        for (const ObjectNode& root : tree.roots) cost += TreeMemory(root);
        made = std::move(tree);
        return {value, cost};
      });
  if (made) return made;
  if (!slot) return std::nullopt;

  const std::shared_ptr<const CheckedTree> kept = slot->current;
  TreeReader reader(source);
  ContentTree tree{source.File(), kept->tree.document, {}};
  const bool same_layers = std::all_of(kept->layers.begin(), kept->layers.end(), [&](const auto& l) {
    return source.GetRuntime().Layers().IndexOf(l.first) == l.second;
  });
  bool exact = same_layers;
  if (same_layers) {
    tree.roots.resize(kept->tree.roots.size());
    for (std::size_t i = 0; i < tree.roots.size(); ++i) exact &= reader.Replay(*kept, kept->tree.roots[i], tree.roots[i]);
    reader.CheckReferences(tree.roots);
  } else {
    ReadRoots(reader, source, scene, tree);
  }
  if (source.HasFaults()) return std::nullopt;
  if (exact) {
    tree.document = std::shared_ptr<const nlohmann::json>(kept, kept->tree.document.get());
  } else {
    if (same_layers) reader.KeepLayers(kept->layers);
    slot->current = Keep(reader, tree);  // what the kept tree was checked against has changed
  }
  return tree;
}

}  // namespace

std::optional<ContentTree> ReadTemplateTree(const LoadSource& source) { return ReadTree(source, false); }

std::optional<ContentTree> ReadSceneTree(const LoadSource& source) { return ReadTree(source, true); }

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
