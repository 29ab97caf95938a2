/*
 * Turns checked content trees into live objects in two phases. Building creates the objects, sets
 * their properties and reads component fields; each file and each template copy gets its own entry
 * in scopes_, and object references met in fields are queued with that entry's index. Finish then
 * looks each queued path up among the roots of its scope and passes the result to the stored
 * setter. Scopes point into the trees, so a tree given to a build has to stay alive until Finish.
 */
#include "engine/res/content_builder.h"

#include <unordered_map>

#include "engine/res/asset_field.h"
#include "engine/res/content_reader.h"
#include "engine/res/resources.h"
#include "engine/res/template_asset.h"

namespace eng {

// Lives for one field read: entry_ and key_ refer to the caller's values, so a deferred reference
// stores the joined pointer instead of the context.
class ContentBuilder::Context final : public ContentFieldContext {
 public:
  Context(ContentBuilder& builder, std::size_t scope, const JsonPointer& entry, std::string_view key)
      : builder_(builder), scope_(scope), entry_(entry), key_(key) {}
  void DeferObject(const std::string& path, std::function<void(Object*)> assign) override {
    builder_.pending_.push_back(Pending{scope_, path, std::move(assign), entry_ / key_});
  }
  Asset* LoadAsset(std::string_view path, std::string_view kind) override {
    return builder_.resources_.Load(path, kind);
  }

 private:
  ContentBuilder& builder_;
  std::size_t scope_;
  const JsonPointer& entry_;
  std::string_view key_;
};

namespace {

// Sets just the values the node gives, so calls from innermost to outermost layer merge them: a
// template with layer 3 and a position, copied with another position, keeps layer 3.
void ApplyProperties(Object* o, const ObjectNode& node) {
  if (node.active) o->SetActive(*node.active);
  if (node.layer) o->SetLayer(*node.layer);
  if (node.tag) o->SetTag(*node.tag);
  Transform& t = o->GetTransform();
  if (node.position) t.SetLocalPosition(*node.position);
  if (node.rotation) t.SetLocalEulerAngles(*node.rotation);
  if (node.scale) t.SetLocalScale(*node.scale);
}

}  // namespace

// Logs and returns, so a fault does not stop the build. The file name comes from scopes_, which
// must still hold the scope.
void ContentBuilder::Error(std::size_t scope, const JsonPointer& pointer, const std::string& message) {
  ContentFault fault{scopes_[scope].tree->file, pointer.Text(), message};
  rt_.GetLog().Write(LogLevel::Error, fault.ToString());
}

std::vector<Object*> ContentBuilder::BuildFile(const ContentTree& tree, Object* parent) {
  std::size_t scope = scopes_.size();
  scopes_.push_back(FileScope{&tree, {}});
  std::vector<Object*> roots;
  roots.reserve(tree.roots.size());
  for (const ObjectNode& node : tree.roots) {
    Object* o = BuildNode(node, parent, scope);
    // Indexed afresh for each root, since BuildNode may add scopes and so move the list.
    scopes_[scope].roots.emplace_back(node.name, o);
    roots.push_back(o);
  }
  return roots;
}

// A template's tree has exactly one root, which front() relies on.
Object* ContentBuilder::BuildTemplate(const TemplateAsset& tmpl, Object* parent) {
  return BuildFile(tmpl.Tree(), parent).front();
}

const TemplateAsset* ContentBuilder::TemplateOf(const ObjectNode& node, std::size_t scope) {
  AssetRef<Asset> hold = node.template_asset;
  if (!hold) hold = resources_.Load(node.template_path, TemplateAsset::AssetKind());  // released since
  auto* tmpl = dynamic_cast<TemplateAsset*>(hold.Get());
  if (!tmpl) {
    Error(scope, node.pointer, "the template " + node.template_path + " can no longer be loaded");
    return nullptr;
  }
  // Keeps the template alive until Finish, because layers and scopes point into its tree.
  holds_.push_back(std::move(hold));
  return tmpl;
}

Object* ContentBuilder::BuildNode(const ObjectNode& node, Object* parent, std::size_t scope) {
  // A copy of a template is built from layers: the innermost template's root first, then
  // each file that copies it, outermost last (their values replace, their components and
  // children add). Components go on in that order before any child, so they register in
  // hierarchy pre-order. This node's layers are layers_[base, end), outermost first; the
  // children's go above them, and by index, since they may move the list.
  const std::size_t base = layers_.size();
  // Drops this node's layers on every way out, so the parent's range is again the top of the list.
  struct Pop {
    std::vector<Layer>& layers;
    std::size_t base;
    ~Pop() { layers.resize(base); }
  } pop{layers_, base};
  layers_.push_back(Layer{&node, scope});
  while (layers_.back().node->IsTemplateCopy()) {
    const Layer outer = layers_.back();
    const TemplateAsset* tmpl = TemplateOf(*outer.node, outer.scope);
    if (!tmpl) break;
    // A scope per copy, not per template: two copies of one template each resolve references to
    // their own objects.
    scopes_.push_back(FileScope{&tmpl->Tree(), {}});
    layers_.push_back(Layer{&tmpl->Root(), scopes_.size() - 1});
  }
  const std::size_t end = layers_.size();
  // The outermost layer that names the object names it; without one, the template's root.
  const std::string* name = &layers_[end - 1].node->name;
  // Runs from innermost to outermost, so the last match wins: "Ok" copying "Button" gives "Ok".
  // With base 2 and end 4 it visits 3, then 2.
  for (std::size_t i = end; i-- > base;)
    if (layers_[i].node->has_name) name = &layers_[i].node->name;
  Object* o = rt_.CreateObject(*name, parent);
  std::size_t components = 0, children = 0;
  for (std::size_t i = base; i < end; ++i) {
    components += layers_[i].node->components.size();
    children += layers_[i].node->children.size();
  }
  o->Reserve(components, children);
  for (std::size_t i = end; i-- > base;) ApplyProperties(o, *layers_[i].node);
  // Registers the object under each template's own root name, so references inside a template
  // still resolve when the copy is renamed. The layer at base is left out: BuildFile lists it if
  // it is a root.
  for (std::size_t i = base + 1; i < end; ++i) scopes_[layers_[i].scope].roots.emplace_back(layers_[i].node->name, o);
  for (std::size_t i = end; i-- > base;)
    for (const ComponentNode& c : layers_[i].node->components) {
      Component* comp = o->AddComponent(*c.type);
      if (!comp) continue;
      if (!c.enabled) comp->SetEnabled(false);
      ReadFields(*comp, c.fields, c.pointer, layers_[i].scope);
    }
  for (std::size_t i = end; i-- > base;) {
    const Layer layer = layers_[i];
    for (const ObjectNode& child : layer.node->children) BuildNode(child, o, layer.scope);
  }
  // Comes after the children, since a path may lead to one of them; outer overrides run last and
  // win.
  for (std::size_t i = end; i-- > base;)
    for (const FieldOverride& ov : layers_[i].node->overrides) ApplyOverride(o, ov, layers_[i].scope);
  return o;
}

// Changes the first component whose type is or derives from the override's type.
void ContentBuilder::ApplyOverride(Object* copy, const FieldOverride& ov, std::size_t scope) {
  Object* target = copy->FindPath(ov.path);
  if (target)
    for (Component* c : target->Components())
      if (c->Type().IsA(ov.type)) {
        ReadFields(*c, ov.fields, ov.pointer, scope);
        return;
      }
  Error(scope, ov.pointer, "the override finds no " + ov.type->Name() + " at \"" + ov.path + "\"");
}

void ContentBuilder::ReadFields(Component& c, const std::vector<FieldValue>& fields, const JsonPointer& entry,
                                std::size_t scope) {
  for (const FieldValue& f : fields) {
    Context ctx(*this, scope, entry, f.key);
    std::string error;
    bool ok = false;
    // A throwing reader is reported like one that returns false, and the remaining fields are
    // still read.
    try {
      ok = f.field->read(c, *f.value, ctx, error);
    } catch (const std::exception& e) {
      error = e.what();
    }
    if (!ok) Error(scope, entry / f.key, error.empty() ? "does not fit the field " + f.field->name : error);
  }
}

void ContentBuilder::Finish() {
  // The first root of each name per file, as the file's reader checked them: made only for
  // the files that have references (most copies have none).
  std::vector<std::unordered_map<std::string_view, Object*>> roots(pending_.empty() ? 0 : scopes_.size());
  std::vector<bool> listed(roots.size(), false);
  for (Pending& p : pending_) {
    auto& named = roots[p.scope];
    if (!listed[p.scope]) {
      listed[p.scope] = true;
      for (const auto& [name, object] : scopes_[p.scope].roots) named.emplace(name, object);
    }
    // "Panel/Row/Ok" gives "Panel", looked up among the roots, and "Row/Ok", followed from there.
    auto [first, rest] = SplitFirst(p.path);
    auto it = named.find(first);
    Object* target = it == named.end() ? nullptr : it->second->FindPath(rest);
    if (!target) Error(p.scope, p.pointer, "names no object of this file: \"" + p.path + "\"");
    // Called with null too when nothing was found, after the error is logged.
    p.assign(target);
  }
  // Cleared together: pending entries index scopes, and scopes point into held templates.
  pending_.clear();
  scopes_.clear();
  holds_.clear();
}

}  // namespace eng
