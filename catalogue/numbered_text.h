#pragma once
// Row texts written once per run of numbered rows: "Icon_brow_{NN}" with 5 gives "Icon_brow_05".

#include <span>
#include <string>
#include <string_view>

namespace catalogue_rows {

// `pattern` with every "{N…}" replaced by `number` padded with zeros to as many digits as the
// braces hold N's; a pattern without braces comes back unchanged.
std::string Numbered(std::string_view pattern, int number);

// Numbers of the models (and their icons) that rows show, where they differ from the row's own
// number. Hair rows 1 to 28 and shape rows 1 to 5.
inline constexpr int kHairModelNumbers[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 16, 17, 20,
                                            14, 22, 27, 12, 18, 21, 25, 15, 23, 26, 24, 13, 19, 28};
inline constexpr int kShapeModelNumbers[] = {3, 2, 1, 4, 5};

}  // namespace catalogue_rows
