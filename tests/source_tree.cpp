/*
 * Defines the folder paths from macros set by the build.
 */
#include "tests/source_tree.h"

namespace tiara::source_tree {

const char* const kContentDir = TIARA_CONTENT_DIR;
const char* const kFixturesDir = TIARA_FIXTURES_DIR;

}  // namespace tiara::source_tree
