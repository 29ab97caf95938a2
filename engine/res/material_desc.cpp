/*
 * Turns a material document into a MaterialDesc, collecting faults in the LoadSource as it goes
 * and giving a result only when there are none. Both ReadMaterialDesc overloads and the shared
 * read end in the same document reader. The shared read goes through the content cache, so a
 * description may come back without that reader having run; the texture check, which depends on
 * other files, is then repeated on its own.
 */
#include "engine/res/material_desc.h"

#include "engine/res/resources.h"

namespace eng {
namespace {

// A texture the property names that no file holds is a fault at `at()`.
template <class At>
void CheckTexture(const LoadSource& source, const MaterialProperty& p, At at) {
  // An unset or empty texture passes unchecked. `at` is called only for a fault, so a caller can
  // put off building the pointer.
  if (p.texture && !p.texture->empty() && !source.GetResources().Exists(*p.texture, "texture"))
    source.Fault(at(), "no texture resource at \"" + *p.texture + "\"");
}

// An estimate of the heap a description holds.
std::size_t DescMemory(const MaterialDesc& desc) {
  // Strings of up to 15 characters count as stored inline, already covered by sizeof; a
  // 20-character one adds its capacity plus one for the terminator.
  auto text = [](const std::string& s) { return s.size() > 15 ? s.capacity() + 1 : 0; };
  std::size_t n = sizeof(MaterialDesc) + text(desc.shader) + desc.properties.capacity() * sizeof(MaterialProperty);
  for (const MaterialProperty& p : desc.properties) n += text(p.name) + (p.texture ? text(*p.texture) : 0);
  return n;
}

}  // namespace

std::optional<MaterialDesc> ReadMaterialDesc(const LoadSource& source) {
  std::shared_ptr<const nlohmann::json> doc = source.ReadSharedJson();
  if (!doc) return std::nullopt;
  return ReadMaterialDesc(source, *doc);
}

std::optional<MaterialDesc> ReadMaterialDesc(const LoadSource& source, const nlohmann::json& doc) {
  JsonObjectReader r(doc, JsonPointer(), source.Faults(), "a material");
  MaterialDesc desc;
  r.Read("shader", desc.shader, true);
  if (const nlohmann::json* props = r.Find("properties")) {
    if (!props->is_object()) source.Fault(r.At("properties"), "expected an object of properties");
    // The is_object() test stays in the condition because it.key() throws on an iterator of
    // anything but an object.
    for (auto it = props->begin(); props->is_object() && it != props->end(); ++it) {
      JsonPointer at = r.At("properties") / std::string_view(it.key());
      MaterialProperty p;
      p.name = it.key();
      const nlohmann::json& v = it.value();
      if (v.is_number()) {
        p.number = v.get<float>();
      } else if (v.is_array()) {
        p.kind = MaterialProperty::Kind::Vector;
        JsonObjectReader::ReadValue(v, at, p.vector, source.Faults());
      } else if (v.is_string() || v.is_null()) {
        p.kind = MaterialProperty::Kind::Texture;
        if (v.is_string()) p.texture = v.get<std::string>();
        CheckTexture(source, p, [&at] { return at; });
      } else {
        source.Fault(at, "expected a number, 4 numbers or a texture path");
      }
      // Pushed even after a fault, so one read reports the faults of later properties too; the
      // HasFaults() test below discards the result.
      desc.properties.push_back(std::move(p));
    }
  }
  int queue = 0;
  if (r.Read("renderQueue", queue)) {
    // 0 and 5000 pass, 5001 is a fault. An absent member leaves render_queue unset.
    if (queue < 0 || queue > kMaxMaterialRenderQueue)
      source.Fault(r.At("renderQueue"), "expected a render queue 0.." + std::to_string(kMaxMaterialRenderQueue));
    desc.render_queue = queue;
  }
  // Must follow every Read and Find above, since a member not yet asked for would be rejected as
  // unknown.
  r.RejectUnknown();
  if (source.HasFaults()) return std::nullopt;
  return desc;
}

std::shared_ptr<const MaterialDesc> ReadSharedMaterialDesc(const LoadSource& source) {
  bool made = false;
  std::shared_ptr<const MaterialDesc> desc =
      source.ReadCached<MaterialDesc>([&](const std::string& bytes) -> ContentCache::Made<MaterialDesc> {
        made = true;
        std::optional<nlohmann::json> doc = ParseJson(bytes, source.Faults());
        if (!doc) return {};
        std::optional<MaterialDesc> read = ReadMaterialDesc(source, *doc);
        if (!read) return {};
        // Measured before the move below empties *read.
        const std::size_t cost = DescMemory(*read);
        return {std::make_shared<const MaterialDesc>(std::move(*read)), cost};
      });
  // When the lambda ran in this call, the textures have just been checked.
  if (!desc || made) return desc;
  // What the file's own read checks outside the file, in the order it checks it.
  for (const MaterialProperty& p : desc->properties)
    CheckTexture(source, p, [&p] { return JsonPointer() / "properties" / p.name; });
  if (source.HasFaults()) return nullptr;
  return desc;
}

}  // namespace eng
