#pragma once
// Checks a content folder completely: every file is read by its kind (with the kinds of
// Resources::Of(rt)), and every component type, field, layer, template, resource and
// object reference in it is checked against `rt` (its component types and layer names).
// Each fault names the file and the JSON pointer. Markdown files and hidden files are
// skipped; any other file must end in the suffix of a kind.
//
// Checking loads through a resources object of its own: the runtime's cache is untouched.

#include <filesystem>
#include <vector>

#include "engine/res/content_fault.h"

namespace eng {

class Runtime;

// Every fault in the order found (files by name); empty when the content is sound.
std::vector<ContentFault> CheckContent(const std::filesystem::path& root, Runtime& rt);

}  // namespace eng
