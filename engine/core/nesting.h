#pragma once
// How deep a document nests, counted on its bytes before a parser builds a tree of it: the
// libraries we use build, copy, print and free their trees by recursion, so a file nested a
// few hundred thousand deep would end the process in the library, after any check on the tree.

#include <string_view>

namespace eng {

// JSON (strict or lenient): the deepest nesting of arrays and objects, brackets inside strings
// not counted. Malformed text is measured as far as it goes (its parser refuses it later).
int JsonNesting(std::string_view text);
// What the game's JSON readers accept: well past any file of ours (a content file's object tree
// takes two levels a generation, and its reader stops at 256 generations).
inline constexpr int kMaxJsonNesting = 1024;

// XML: the deepest nesting of elements, the brackets of comments, processing instructions,
// declarations, CDATA sections and quoted attribute values not counted.
int XmlNesting(std::string_view text);

}  // namespace eng
