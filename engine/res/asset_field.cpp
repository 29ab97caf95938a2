/*
 * Asset fields get their resource from the content reader's context when there is one, otherwise
 * from the current runtime, and nullptr without either.
 */
#include "engine/res/asset_field.h"

#include "engine/core/runtime.h"
#include "engine/res/resources.h"

namespace eng {

Asset* LoadFieldAsset(FieldContext& ctx, std::string_view path, std::string_view kind) {
  if (auto* content = dynamic_cast<ContentFieldContext*>(&ctx)) return content->LoadAsset(path, kind);
  Runtime* rt = Runtime::Current();
  return rt ? Resources::Of(*rt).Load(path, kind) : nullptr;
}

}  // namespace eng
