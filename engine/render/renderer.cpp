/*
 * Manages a renderer's material list and finds the mesh a camera should draw for an object.
 * Materials and GetMaterial swap shared slots for private copies, while the Shared accessors leave
 * them alone. Two lists track this: own_ holds the ids that must not be copied again, made_ the
 * copies that OnDestroy has to destroy. Material paths in content are resolved through a function
 * stored as a runtime service.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/check.h"

namespace eng {
namespace {

struct MaterialPathLookup {
  std::function<Material*(std::string_view)> find;
};

}  // namespace

void SetMaterialPathLookup(Runtime& rt, std::function<Material*(std::string_view path)> lookup) {
  rt.Service<MaterialPathLookup>().find = std::move(lookup);
}

// A failed read sets the error and leaves `out` as it was. Null clears the reference without any
// lookup; a path needs a current runtime with a lookup installed.
bool FieldCodec<Ref<Material>>::Read(Ref<Material>& out, const nlohmann::json& j, FieldContext&,
                                     std::string& error) {
  if (j.is_null()) {
    out.Reset();
    return true;
  }
  if (!j.is_string()) return error = "expected a material resource path or null", false;
  Runtime* rt = Runtime::Current();
  MaterialPathLookup* lookup = rt != nullptr ? rt->GetServices().Find<MaterialPathLookup>() : nullptr;
  if (lookup == nullptr || !lookup->find) {
    return error = "no material lookup is installed for \"" + j.get<std::string>() + "\"", false;
  }
  Material* material = lookup->find(j.get<std::string>());
  if (material == nullptr) return error = "no material \"" + j.get<std::string>() + "\"", false;
  out = Ref<Material>(material);
  return true;
}

nlohmann::json FieldCodec<Ref<Material>>::Write(const Ref<Material>& v) {
  const Material* m = v.Get();
  return m != nullptr ? nlohmann::json(m->GetName()) : nlohmann::json(nullptr);
}

void Renderer::Describe(TypeBuilder<Renderer>& b) {
  b.Field("sharedMaterials", &Renderer::shared_)
      .Field("sortingLayerName", &Renderer::sorting_layer_name)
      .Field("sortingOrder", &Renderer::sorting_order);
}

void Renderer::SetSharedMaterials(std::vector<Ref<Material>> materials) {
  shared_ = std::move(materials);
}

Material* Renderer::SharedMaterial() const { return shared_.empty() ? nullptr : shared_[0].Get(); }

void Renderer::SetSharedMaterial(Material* material) {
  if (shared_.empty()) {
    shared_.emplace_back(material);
  } else {
    shared_[0] = Ref<Material>(material);
  }
}

// Dereferences the material, so callers test for null first.
bool Renderer::IsOwn(const Material* material) const {
  return std::find(own_.begin(), own_.end(), material->Id()) != own_.end();
}

std::vector<Ref<Material>> Renderer::Materials() {
  for (Ref<Material>& slot : shared_) {
    Material* material = slot.Get();
    if (material == nullptr || IsOwn(material)) continue;
    // A material used in two slots gets two copies, because the second slot still holds the
    // original when it is reached. Both ids are recorded, so a second call copies neither.
    Material* copy = Material::Copy(GetRuntime(), *material);
    copy->SetName(material->GetName() + " (Instance)");
    own_.push_back(copy->Id());
    made_.emplace_back(copy);
    slot = Ref<Material>(copy);
  }
  return shared_;
}

void Renderer::SetMaterials(std::vector<Ref<Material>> materials) {
  for (const Ref<Material>& m : materials) {
    // Counting it as own stops Materials from copying it later. It does not enter made_, so
    // OnDestroy leaves it alone.
    if (const Material* material = m.Get(); material != nullptr && !IsOwn(material)) {
      own_.push_back(material->Id());
    }
  }
  shared_ = std::move(materials);
}

Material* Renderer::GetMaterial() {
  if (shared_.empty()) return nullptr;
  // Converts every slot, not just the first.
  return Materials()[0].Get();
}

void Renderer::SetMaterial(Material* material) {
  if (material != nullptr && !IsOwn(material)) own_.push_back(material->Id());
  SetSharedMaterial(material);
}

bool Renderer::GetRenderGeometry(RenderGeometry&) { return false; }

void Renderer::OnDestroy() {
  for (const Ref<Material>& m : made_) {
    if (Material* material = m.Get()) GetRuntime().Destroy(material);
  }
  made_.clear();
}

bool MeshRenderer::GetRenderGeometry(RenderGeometry& out) {
  for (Component* c : GetObject().Components()) {
    const auto* source = dynamic_cast<const MeshSource*>(c);
    // The first mesh source decides: if its geometry is null the result is false, even when a
    // later component has some.
    if (source == nullptr) continue;
    out.mesh = source->RenderGeometry();
    out.local_to_world = GetTransform().LocalToWorldMatrix();
    out.cull = CullMode::Back;
    return out.mesh != nullptr;
  }
  return false;
}

}  // namespace eng
