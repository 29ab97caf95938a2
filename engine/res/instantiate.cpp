/*
 * Makes copies inside a Runtime::ConstructionScope, so that creation hooks wait until the whole
 * copy is built, named and filled in. Templates go through a ContentBuilder; live objects are
 * copied in two passes, first the objects and components, then the fields, with a RefRemap
 * carrying old ids to new twins between them.
 */
#include "engine/res/instantiate.h"

#include <utility>
#include <vector>

#include "engine/res/content_builder.h"
#include "engine/res/resources.h"
#include "engine/res/template_asset.h"

namespace eng {

Object* Instantiate(Runtime& rt, const TemplateAsset& tmpl, Object* parent) {
  return Instantiate(rt, Resources::Of(rt), tmpl, parent);
}

Object* Instantiate(Runtime& rt, Resources& resources, const TemplateAsset& tmpl, Object* parent) {
  // Declared outside the scope because hooks run as the scope closes and may destroy the copy; the
  // Ref then yields nullptr where the raw root would dangle.
  Ref<Object> copy;
  {
    Runtime::ConstructionScope scope(rt);
    ContentBuilder builder(rt, resources);
    Object* root = builder.BuildTemplate(tmpl, parent);
    builder.Finish();
    root->SetName(root->GetName() + "(Clone)");
    copy = root;
  }
  return copy.Get();
}

Object* Instantiate(Runtime& rt, std::string_view template_path, Object* parent) {
  auto* tmpl = Resources::Of(rt).Load<TemplateAsset>(template_path);
  return tmpl ? Instantiate(rt, *tmpl, parent) : nullptr;
}

namespace {

struct ClonePair {
  Component* from;
  Component* to;
};

// Copies the subtree as it is now, even when `parent` lies inside it.
Object* CopyTree(Runtime& rt, Object& original, Object* parent, RefRemap& remap, std::vector<ClonePair>& pairs) {
  // Pre-order, so components register (and their hooks run) in hierarchy order.
  std::vector<std::pair<Object*, std::size_t>> order;  // object, index of its parent in order
  // The walk finishes before anything is created, since a copy placed under a parent inside the
  // subtree would otherwise be walked as well. For A with children B and D, and C below B, the
  // parent indices are A 0, B 0, C 1, D 0; A's own is not used.
  auto collect = [&](auto& self, Object* o, std::size_t parent_index) -> void {
    std::size_t index = order.size();
    order.emplace_back(o, parent_index);
    for (Object* child : o->Children()) self(self, child, index);
  };
  collect(collect, &original, 0);
  std::vector<Object*> copies;
  copies.reserve(order.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    Object& from = *order[i].first;
    Object* copy = rt.CreateObject(from.GetName(), i == 0 ? parent : copies[order[i].second]);
    copies.push_back(copy);
    remap.map[from.Id()] = copy;
    copy->SetActive(from.ActiveSelf());
    copy->SetLayer(from.Layer());
    copy->SetTag(from.Tag());
    Transform& to = copy->GetTransform();
    to.SetLocalPosition(from.GetTransform().LocalPosition());
    to.SetLocalRotation(from.GetTransform().LocalRotation());
    to.SetLocalScale(from.GetTransform().LocalScale());
    for (Component* c : from.Components()) {
      Component* twin = copy->AddComponent(c->Type());
      // Without a twin the component gets no entry in remap or pairs, so its fields are not
      // copied.
      if (!twin) continue;  // logged: a type that cannot be made by name
      if (!c->Enabled()) twin->SetEnabled(false);
      remap.map[c->Id()] = twin;
      pairs.push_back({c, twin});
    }
  }
  return copies.front();
}

}  // namespace

Object* CloneObject(Object& original, Object* parent) {
  Runtime& rt = original.GetRuntime();
  Ref<Object> copy;
  {
    Runtime::ConstructionScope scope(rt);
    RefRemap remap;
    std::vector<ClonePair> pairs;
    Object* root = CopyTree(rt, original, parent, remap, pairs);
    // Local values alone would shift a copy made at the root: a child at local x 1 under an
    // unrotated, unscaled parent at x 5 must land at 6. Scale stays the local one.
    if (!parent) {
      root->GetTransform().SetPosition(original.GetTransform().Position());
      root->GetTransform().SetRotation(original.GetTransform().Rotation());
    }
    // Runs once remap is complete, as a field may refer to an object or component later in the
    // order.
    for (const ClonePair& p : pairs)
      for (const FieldInfo* f : p.from->Type().AllFields())
        if (f->copy) f->copy(*p.from, *p.to, remap);
    root->SetName(original.GetName() + "(Clone)");
    copy = root;
  }
  return copy.Get();
}

}  // namespace eng
