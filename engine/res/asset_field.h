#pragma once
// Component fields that name a resource by path ("atlas": "UI/Atlas/Main"): AssetRef<T>
// fields load the asset while the content file is read and hold it while the component
// lives. A missing resource or one of another kind is a fault of the field.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

#include "engine/core/field_codec.h"
#include "engine/res/asset.h"

namespace eng {

// The context content readers give fields: references to objects of the same file, and
// resources loaded through the reader's Resources.
class ContentFieldContext : public FieldContext {
 public:
  virtual Asset* LoadAsset(std::string_view path, std::string_view kind) = 0;
};

// Through the reader's context, else through the current runtime's resources.
Asset* LoadFieldAsset(FieldContext& ctx, std::string_view path, std::string_view kind);

template <class T>
struct FieldCodec<AssetRef<T>> {
  static bool Read(AssetRef<T>& out, const nlohmann::json& j, FieldContext& ctx, std::string& error) {
    if (j.is_null()) {
      out.Reset();
      return true;
    }
    if (!j.is_string()) return error = "expected a resource path or null", false;
    const std::string& path = j.get_ref<const std::string&>();
    T* asset = dynamic_cast<T*>(LoadFieldAsset(ctx, path, T::AssetKind()));
    if (!asset) return error = std::string("no ") + T::AssetKind() + " resource at \"" + path + "\"", false;
    out = AssetRef<T>(asset);
    return true;
  }
  static nlohmann::json Write(const AssetRef<T>& v) {
    T* a = v.Get();
    return a ? nlohmann::json(a->Path()) : nlohmann::json(nullptr);
  }
  static void Remap(AssetRef<T>&, const RefRemap&) {}
};

}  // namespace eng
