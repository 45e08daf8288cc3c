#pragma once
// `lumora fields REPORT --tree KIND`: the field tree a field item source
// builds, printed without showing a window.
#include <cstdint>

class VFieldItemSource;

// Fills a tree from `source` (whose field manager is set) and prints it:
// one node a line, two spaces in per level, the icon's name in brackets
// and " +" on a node whose children load when it is opened. 0 or the
// source's failure.
[[nodiscard]] uint32_t PrintFieldItemTree(VFieldItemSource& source);
