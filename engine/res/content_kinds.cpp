/*
 * Connects file suffixes to the functions that load or check them. Kinds registered with a loader
 * alone are checked by loading them; those with a null loader carry a check, so their files can be
 * examined before any loader exists.
 */
#include "engine/res/content_kinds.h"

#include <png.h>

#include "engine/res/basic_assets.h"
#include "engine/res/material_desc.h"
#include "engine/res/mesh_desc.h"
#include "engine/res/resources.h"
#include "engine/res/template_asset.h"

namespace eng {
namespace {

void CheckPngSignature(const LoadSource& source) {
  std::optional<std::string> bytes = source.ReadBytes();
  if (!bytes) return;
  // The size is tested first because png_sig_cmp reads eight bytes; it returns 0 on a match. Only
  // the signature is compared, so damage further into the picture is not noticed here.
  if (bytes->size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes->data()), 0, 8) != 0)
    source.Fault(JsonPointer(), "not a PNG file");
}

// For kinds whose schema belongs to a module not written yet: well-formed JSON objects.
void CheckJsonObject(const LoadSource& source) {
  std::shared_ptr<const nlohmann::json> doc = source.ReadSharedJson();
  if (doc && !doc->is_object()) source.Fault(JsonPointer(), "expected a JSON object");
}

}  // namespace

void RegisterContentKinds(Resources& resources) {
  resources.RegisterKind("template", ".template.json", LoadTemplateAsset);
  resources.RegisterKind("scene", ".scene.json", LoadSceneAsset);
  resources.RegisterKind("text", ".txt", LoadTextAsset);
  resources.RegisterKind("settings", ".settings.json", LoadSettingsAsset);
  resources.RegisterKind("audio", ".audio.json", LoadAudioClipAsset);
  resources.RegisterKind("atlas", ".atlas.json", LoadAtlasAsset);
  resources.RegisterKind("font", ".font.json", LoadFontAsset);
  resources.RegisterKind("texture", ".png", nullptr, CheckPngSignature);
  // The description read is thrown away: the call is made for the faults it reports through the
  // source. The mesh kind works the same way.
  resources.RegisterKind("material", ".material.json", nullptr, [](const LoadSource& s) { ReadMaterialDesc(s); });
  resources.RegisterKind("mesh", ".mesh.json", nullptr, [](const LoadSource& s) { ReadMeshDesc(s); });
  resources.RegisterKind("controller", ".controller.json", nullptr, CheckJsonObject);
  resources.RegisterKind("animation", ".anim.json", nullptr, CheckJsonObject);
}

}  // namespace eng
