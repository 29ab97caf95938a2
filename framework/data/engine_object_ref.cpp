/*
 * Reads, writes and remaps a field that may point at a scene object, a component or an asset. Read
 * picks the form by the JSON type and, for objects, by the members present. Assets are loaded at
 * once, while scene objects are handed to the context as callbacks that fill in the reference.
 * Write chooses its form from the run-time type of the target.
 */
#include "framework/data/engine_object_ref.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/res/asset_field.h"

namespace eng {

namespace {

bool ReadComponent(EngineObjectRef& out, const nlohmann::json& j, FieldContext& ctx, std::string& error) {
  if (!j["object"].is_string() || !j["component"].is_string())
    return error = "expected \"object\" and \"component\" texts", false;
  // The type is looked up before deferring, so an unknown name fails in Read itself; having no
  // current runtime ends in the same error.
  Runtime* rt = Runtime::Current();
  const std::string type_name = j["component"].get<std::string>();
  const TypeInfo* type = rt ? rt->Types().Find(type_name) : nullptr;
  if (!type) return error = "unknown component type \"" + type_name + "\"", false;
  EngineObjectRef* target = &out;
  // The callback keeps the address of out, so the field must not move or die before it runs.
  ctx.DeferObject(j["object"].get<std::string>(), [target, type](Object* o) {
    target->ref = FirstComponentOfType(o, [type](Component* c) { return c->Type().IsA(type); });
  });
  return true;
}

bool ReadAsset(EngineObjectRef& out, const nlohmann::json& j, FieldContext& ctx, std::string& error) {
  if (!j["asset"].is_string() || !j["kind"].is_string()) return error = "expected \"asset\" and \"kind\" texts", false;
  const std::string path = j["asset"].get<std::string>();
  const std::string kind = j["kind"].get<std::string>();
  Asset* asset = LoadFieldAsset(ctx, path, kind);
  if (!asset) return error = "no " + kind + " resource at \"" + path + "\"", false;
  // Both members are set: Get() looks only at ref, while asset holds the resource loaded.
  out.asset = AssetRef<Asset>(asset);
  out.ref = asset;
  return true;
}

}  // namespace

bool FieldCodec<EngineObjectRef>::Read(EngineObjectRef& out, const nlohmann::json& j, FieldContext& ctx,
                                       std::string& error) {
  // Clearing first drops an earlier target and its held asset, so null leaves an empty reference.
  out = EngineObjectRef();
  if (j.is_null()) return true;
  if (j.is_string()) {
    EngineObjectRef* target = &out;
    ctx.DeferObject(j.get<std::string>(), [target](Object* o) { target->ref = o; });
    return true;
  }
  if (j.is_object()) {
    for (const auto& [key, value] : j.items())
      if (key != "object" && key != "component" && key != "asset" && key != "kind")
        return error = "unknown member \"" + key + "\"", false;
    // "asset" is tested first and wins if "object" is present too; an object with neither, such as
    // {}, falls through to the final error.
    if (j.contains("asset")) return ReadAsset(out, j, ctx, error);
    if (j.contains("object")) return ReadComponent(out, j, ctx, error);
  }
  return error = "expected an object path, {\"object\", \"component\"}, {\"asset\", \"kind\"} or null", false;
}

nlohmann::json FieldCodec<EngineObjectRef>::Write(const EngineObjectRef& v) {
  Entity* e = v.Get();
  if (!e) return nullptr;
  if (auto* a = dynamic_cast<Asset*>(e)) return {{"asset", a->Path()}, {"kind", a->Kind()}};
  if (auto* c = dynamic_cast<Component*>(e)) return {{"object", c->GetName()}, {"component", c->Type().Name()}};
  return e->GetName();
}

// Only ref is replaced; when the remap finds nothing for its id, the old target stays.
void FieldCodec<EngineObjectRef>::Remap(EngineObjectRef& v, const RefRemap& remap) {
  if (Entity* e = remap.Find(v.ref.Id())) v.ref = e;
}

}  // namespace eng
