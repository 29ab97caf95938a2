#pragma once
// The asset steps of putting on a dress piece: materials and textures by resource path (a
// missing one logged with its path), one material slot of an object's renderer replaced by
// writing its whole list back, and the slot-name lookup the roles share.

#include <span>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace dress_assets {

// The position of `name` among a role's slot names (entry 0 is no slot); 0 when absent.
int SlotIndex(std::span<const std::string_view> names, std::string_view name);

eng::Material* LoadMaterial(const std::string& path);
eng::Texture2D* LoadTexture(const std::string& path);
// Material `index` of the object's renderer becomes `material`; logged when the object has
// no renderer or no such slot.
void ReplaceMaterial(eng::Object* object, int index, eng::Material* material);
// The renderer's own material `index`; none (logged) when there is none.
eng::Material* OwnMaterial(eng::Object* object, int index);
void SetActive(eng::Object* object, bool active);
// Every child of `parent` goes (at the end of the frame; hidden and detached at once, so a
// piece put on in the same frame is the only child left).
void RemoveChildren(eng::Object* parent);

}  // namespace dress_assets
