#pragma once

// Folders of the source tree that tests and benchmarks read. Their paths are compiled into
// one object of their own, so no other object's compile line says where the tree is checked
// out, and a checkout in another folder still finds the rest in the compiler cache.
namespace tiara::source_tree {

extern const char* const kContentDir;   // the game's content
extern const char* const kFixturesDir;  // the tests' own content folders and reference files

}  // namespace tiara::source_tree
