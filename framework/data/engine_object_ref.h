#pragma once
// A reference to an engine object of any kind: a scene object, a component or an asset, as
// lists that scene data fills may hold all three. In content it is written as
//   "Root/Child"                                      the object at that path of the file
//   {"object": "Root/Child", "component": "Type"}     that object's first component of Type
//   {"asset": "UI/Atlas/Main", "kind": "atlas"}       a resource (held while the field lives)
// or null.

#include <string>

#include "engine/core/entity.h"
#include "engine/core/field_codec.h"
#include "engine/core/ref.h"
#include "engine/res/asset.h"

struct EngineObjectRef {
  eng::Ref<eng::Entity> ref;
  eng::AssetRef<eng::Asset> asset;  // keeps a referenced resource loaded

  EngineObjectRef() = default;
  explicit EngineObjectRef(eng::Entity* entity) : ref(entity) {}
  // The thing, or nullptr once it is gone.
  eng::Entity* Get() const { return ref.Get(); }
};

namespace eng {

template <>
struct FieldCodec<EngineObjectRef> {
  static bool Read(EngineObjectRef& out, const nlohmann::json& j, FieldContext& ctx, std::string& error);
  static nlohmann::json Write(const EngineObjectRef& v);
  static void Remap(EngineObjectRef& v, const RefRemap& remap);
};

}  // namespace eng
