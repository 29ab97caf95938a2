#pragma once
// Splitting the comma lists of the catalogue's records ("Effect_a,Effect_b").

#include <string>
#include <string_view>
#include <vector>

// The parts between separators, empty ones included: "" gives one empty part, "a,,b" three.
std::vector<std::string> SplitText(std::string_view text, char separator);
