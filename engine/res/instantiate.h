#pragma once
// Copies of templates and of live objects. A copy is named after its original with
// "(Clone)" appended; callers may rename it. Every object, component and field of the copy
// exists before its creation hooks run (in hierarchy pre-order, then the enable hooks);
// starts run at the next start point.

#include <string_view>

#include "engine/core/runtime.h"

namespace eng {

class Resources;
class TemplateAsset;

// A copy of the template under `parent` (its root's values become local values there),
// or at the root when parent is nullptr. Returns the copy's root (nullptr when its own
// creation hooks destroyed it at once).
Object* Instantiate(Runtime& rt, const TemplateAsset& tmpl, Object* parent = nullptr);
// The same for a template of other resources (an asset bundle's): what its fields name
// loads from there.
Object* Instantiate(Runtime& rt, Resources& resources, const TemplateAsset& tmpl, Object* parent = nullptr);
// The same for the template at a resource path; nullptr when there is none (or the
// resource at the path is not a template).
Object* Instantiate(Runtime& rt, std::string_view template_path, Object* parent = nullptr);

// A copy of a live object and its subtree: names, active flags, layers, tags, local
// transforms and components with their enabled flags; of the fields, those their type
// marks as copied, with references into the copied subtree pointing at the copies. Under
// `parent` the copy keeps the original's local values; at the root (parent nullptr) its
// world position and rotation.
Object* CloneObject(Object& original, Object* parent = nullptr);

}  // namespace eng
